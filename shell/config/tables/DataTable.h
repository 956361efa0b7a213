#pragma once
// The generated data tables: rows read strictly from a JSON array (every element an object with all of
// the row's keys, each of the right kind), kept in file order and by id. A repeated id fails the table.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cfg {

using JSONNode = nlohmann::json;

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
// The value under `key`; TableError when it is missing or of another kind.
int32_t ReadInt(const JSONNode& row, const char* key);
std::string ReadText(const JSONNode& row, const char* key);
}  // namespace detail

// Row provides `static Row Deserialize(const JSONNode&)` (throws TableError) and an `Id`.
template <class Row>
class DataTable {
 public:
  explicit DataTable(const JSONNode& json) {
    if (!json.is_array()) throw TableError("a table must be a JSON array");
    for (const auto& element : json) {
      if (!element.is_object()) throw TableError("a table row must be a JSON object");
      auto row = std::make_shared<const Row>(Row::Deserialize(element));
      if (!_dataMap.emplace(row->Id, row).second)
        throw TableError("the id " + std::to_string(row->Id) + " appears twice");
      _dataList.push_back(std::move(row));
    }
  }

  const std::map<int32_t, std::shared_ptr<const Row>>& DataMap() const { return _dataMap; }
  const std::vector<std::shared_ptr<const Row>>& DataList() const { return _dataList; }
  // The row, or null for an unknown id.
  const Row* GetOrDefault(int32_t id) const {
    auto it = _dataMap.find(id);
    return it == _dataMap.end() ? nullptr : it->second.get();
  }
  // The row; an unknown id throws std::out_of_range.
  const Row& Get(int32_t id) const {
    auto it = _dataMap.find(id);
    if (it == _dataMap.end()) throw std::out_of_range("no row with the id " + std::to_string(id));
    return *it->second;
  }
  const Row& operator[](int32_t id) const { return Get(id); }
  // The rows refer to no other table.
  void ResolveRef() {}

 private:
  std::map<int32_t, std::shared_ptr<const Row>> _dataMap;
  std::vector<std::shared_ptr<const Row>> _dataList;
};

}  // namespace cfg
