/*
 * Runs the queued asset operations within a time budget per frame and answers the runtime's
 * synchronous asset requests through a provider. Packages are created and kept here by name; the
 * first becomes the default, which also installs the provider in the runtime. Asynchronous loads
 * go to the default package, or straight to the built-in resources. Scene texts are staged here by
 * address, where the runtime's scene manager finds them through a source callback.
 */
#include "engine/assets/AssetSystem.h"

#include <algorithm>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/storage/DataFolders.h"

namespace engine::assets {

// Serves the default package synchronously, then the built-in resources, then the other packages, then
// what was installed before. The other packages matter while a sub-game's package is the default: a hub
// page opened over it (the result page) names pictures of the hub's own package.
class AssetSystem::Provider : public AssetProvider {
 public:
  Provider(std::shared_ptr<DirectoryAssetProvider> builtin, std::shared_ptr<AssetProvider> previous)
      : builtin_(std::move(builtin)), previous_(std::move(previous)) {}

  void SetPackage(const std::shared_ptr<ResourcePackage>& package) { package_ = package; }
  void SetBuiltin(std::shared_ptr<DirectoryAssetProvider> builtin) { builtin_ = std::move(builtin); }
  void AddPackage(const std::shared_ptr<ResourcePackage>& package) {
    // Packages are held weakly, so the provider keeps none alive; the dead entries are dropped
    // whenever one is added.
    std::erase_if(others_, [](const std::weak_ptr<ResourcePackage>& p) { return p.expired(); });
    others_.push_back(package);
  }

  // The first source that has the address decides: if its load fails, that failure is returned and
  // no later source is tried. The previous provider is asked without an Exists check, as it is the
  // last one left.
  std::shared_ptr<Asset> Load(const std::string& address, std::string* error) override {
    // Contained: listed, or served by a descriptor standing in for it ("x.mp3" -> "x.mp3.clip").
    if (auto package = package_.lock(); package && package->Contains(address))
      return package->LoadAssetNow(address, error);
    if (builtin_->Exists(address)) return builtin_->Load(address, error);
    if (auto other = Other(address, &ResourcePackage::Contains)) return other->LoadAssetNow(address, error);
    if (previous_) return previous_->Load(address, error);
    if (error) *error = "asset not found: " + address;
    return nullptr;
  }
  std::optional<std::string> ReadBytes(const std::string& address) override {
    if (auto package = package_.lock(); package && package->HasFile(address))
      return package->ReadFileNow(address, nullptr);
    // Unlike Load, this reads straight away and moves on when there are no bytes.
    if (auto bytes = builtin_->ReadBytes(address)) return bytes;
    if (auto other = Other(address, &ResourcePackage::HasFile)) return other->ReadFileNow(address, nullptr);
    return previous_ ? previous_->ReadBytes(address) : std::nullopt;
  }
  bool Exists(const std::string& address) override {
    if (auto package = package_.lock(); package && package->Contains(address)) return true;
    return builtin_->Exists(address) || Other(address, &ResourcePackage::Contains) ||
           (previous_ && previous_->Exists(address));
  }

 private:
  // The first package besides the default one, in the order they were handed to this provider, that `has`
  // the address.
  std::shared_ptr<ResourcePackage> Other(const std::string& address,
                                         bool (ResourcePackage::*has)(const std::string&) const) const {
    const std::shared_ptr<ResourcePackage> current = package_.lock();
    // The default package is passed over because the callers have already asked it.
    for (const auto& weak : others_)
      if (auto package = weak.lock(); package && package != current && ((*package).*has)(address)) return package;
    return nullptr;
  }

  std::weak_ptr<ResourcePackage> package_;
  std::vector<std::weak_ptr<ResourcePackage>> others_;
  std::shared_ptr<DirectoryAssetProvider> builtin_;
  std::shared_ptr<AssetProvider> previous_;
};

namespace {
// Registration happens as a side effect of initializing this constant, which nothing reads.
[[maybe_unused]] const bool kRegistered = RuntimeSystems::Register<AssetSystem>(50);
}

AssetSystem::AssetSystem()
    : contentRoot_(storage::DataFolders::Content()), staged_(std::make_shared<StagedScenes>()) {}

AssetSystem::~AssetSystem() {
  // Operations may hold packages that point back here; they go first (abandoning their background
  // loads), then the workers.
  running_.clear();
  workers_.reset();
}

void AssetSystem::UseWorkerThreads() {
  if (!workers_) {
    const unsigned cores = std::thread::hardware_concurrency();
    // A quarter of the cores, from 1 to 4 workers: 2 cores give 0, raised to 1; 8 give 2; 64 give
    // 16, cut to 4. An unknown core count is reported as 0 and gives 1.
    workers_ = std::make_unique<WorkerPool>(static_cast<int>(std::clamp(cores / 4, 1u, 4u)));
  }
  // The raw pointer stays good because the pool, once made, is kept until the destructor.
  executor_ = [pool = workers_.get()](std::function<void()> job) { pool->Submit(std::move(job)); };
}

// Chosen on first use, unless UseWorkerThreads has already set it. Under a manual clock a job runs
// inside the call that submits it, so stepped runs do not depend on thread timing.
const BackgroundExecutor& AssetSystem::backgroundExecutor() {
  if (!executor_) {
    if (Runtime::Current().manualClock()) {
      executor_ = [](std::function<void()> job) { job(); };
    } else {
      UseWorkerThreads();
    }
  }
  return executor_;
}

AssetSystem& AssetSystem::Current() {
  auto* system = Runtime::Current().GetSystem<AssetSystem>();
  if (!system) throw std::logic_error("the asset system is not registered with this runtime");
  return *system;
}

std::shared_ptr<ResourcePackage> AssetSystem::CreatePackage(const std::string& name) {
  // Checked ahead of the duplicate test; either failure is logged and returns null, leaving the
  // existing packages as they were.
  if (!Manifest::IsSafeName(name)) {
    Log::Error("package name \"" + name + "\" is not a plain name");
    return nullptr;
  }
  if (packages_.count(name)) {
    Log::Error("package " + name + " already exists");
    return nullptr;
  }
  auto package = std::make_shared<ResourcePackage>(*this, name);
  // Entered in the map before it can become the default: that step may build a new provider, which
  // learns its packages from this map.
  packages_[name] = package;
  if (provider_) provider_->AddPackage(package);
  if (!default_) SetDefaultPackage(package);
  return package;
}

std::shared_ptr<ResourcePackage> AssetSystem::GetPackage(const std::string& name) const {
  auto it = packages_.find(name);
  return it == packages_.end() ? nullptr : it->second;
}

// Null is allowed and leaves no default: synchronous loads then start at the built-in resources,
// and asynchronous ones by address fail.
void AssetSystem::SetDefaultPackage(const std::shared_ptr<ResourcePackage>& package) {
  default_ = package;
  InstallProvider();
  provider_->SetPackage(package);
}

DirectoryAssetProvider& AssetSystem::Builtin() {
  if (!builtin_)
    builtin_ = std::make_shared<DirectoryAssetProvider>(std::vector<std::string>{(contentRoot_ / "builtin").string()});
  return *builtin_;
}

void AssetSystem::InstallProvider() {
  Runtime& runtime = Runtime::Current();
  // Nothing to do while our provider is still the installed one. If something else has replaced
  // it, a new provider is put in front and falls back on the replacement.
  if (provider_ && runtime.assetsShared() == provider_) return;
  Builtin();
  std::shared_ptr<AssetProvider> previous = runtime.assetsShared();
  if (previous == provider_) previous = nullptr;
  provider_ = std::make_shared<Provider>(builtin_, std::move(previous));
  provider_->SetPackage(default_);
  // A new provider knows no packages, so those created earlier are handed over again.
  for (const auto& [name, package] : packages_) provider_->AddPackage(package);
  runtime.SetAssets(provider_);
}

void AssetSystem::SetContentRoot(std::filesystem::path root) {
  contentRoot_ = std::move(root);
  // If the built-in provider was not made yet, its first use picks up the new root. Otherwise it
  // is rebuilt and passed on, since the installed provider holds its own pointer to the old one.
  if (builtin_) {
    builtin_ = nullptr;
    Builtin();
    if (provider_) provider_->SetBuiltin(builtin_);
  }
}

std::shared_ptr<Asset> AssetSystem::LoadBuiltin(const std::string& path, std::string* error) {
  return Builtin().Load(path, error);
}

std::shared_ptr<AssetHandle> AssetSystem::LoadBuiltinAsync(const std::string& path, AssetType type) {
  // The null package is what makes the handle load from the built-in resources.
  auto handle = std::make_shared<AssetHandle>(nullptr, path, std::move(type));
  Enqueue(handle);
  return handle;
}

std::shared_ptr<AssetHandle> AssetSystem::LoadAssetAsync(const std::string& address, AssetType type) {
  if (default_) return default_->LoadAssetAsync(address, std::move(type));
  auto handle = std::make_shared<AssetHandle>(nullptr, address, std::move(type));
  Log::Error("loading '" + address + "' failed: there is no default package");
  // Completed here and not queued, so the caller gets a handle that is already done and carries
  // the error.
  handle->Complete("there is no default package");
  return handle;
}

std::shared_ptr<SceneHandle> AssetSystem::LoadSceneAsync(const std::string& address, LoadSceneMode mode) {
  if (default_) return default_->LoadSceneAsync(address, mode);
  auto handle = std::make_shared<SceneHandle>(nullptr, address, mode);
  Log::Error("loading scene '" + address + "' failed: there is no default package");
  // Must not reach the queue: SceneHandle::Update uses its package without a null check.
  handle->Complete("there is no default package");
  return handle;
}

void AssetSystem::Enqueue(std::shared_ptr<AssetOperation> operation) {
  if (!operation || operation->isDone()) return;
  running_.push_back(std::move(operation));
}

// Gives each operation queued at the start at most one Update, in turn, until the budget is spent.
// With A, B and C queued and the budget used up by an unfinished A, the queue becomes B, C, A, and
// the next frame begins with B.
void AssetSystem::Advance() {
  if (running_.empty()) return;
  auto now = [this] { return budgetClock_ ? budgetClock_() : Runtime::Current().clock().Now(); };
  const double start = now();
  // Operations enqueued during this pass wait for the next frame.
  const size_t count = running_.size();
  for (size_t i = 0; i < count && !running_.empty(); ++i) {
    // Taken off the queue before it runs, so its Update can enqueue others without disturbing it.
    std::shared_ptr<AssetOperation> op = std::move(running_.front());
    running_.pop_front();
    if (!op->isDone()) {
      try {
        op->Update();
      } catch (const std::exception& e) {
        // An exception ends only the operation that threw it; the pass goes on with the rest.
        Log::Error(std::string("asset operation failed: ") + e.what());
        op->Complete(e.what());
      }
    }
    if (!op->isDone()) running_.push_back(std::move(op));
    // Those not reached stay at the front, first in line next frame.
    if (now() - start >= budget_) break;
  }
}

void AssetSystem::StageScene(const std::string& address, std::string json, std::string file) {
  if (!sourceInstalled_) {
    sourceInstalled_ = true;
    // The source stays with the scene manager and may outlive this system. Holding the texts
    // weakly lets it answer false then.
    std::weak_ptr<StagedScenes> weak = staged_;
    Runtime::Current().scenes().SetSceneSource(
        [weak](const std::string& name, std::string& jsonOut, std::string& fileOut) {
          auto staged = weak.lock();
          if (!staged) return false;
          auto it = staged->find(name);
          if (it == staged->end()) return false;
          jsonOut = it->second.json;
          fileOut = it->second.file;
          return true;
        });
  }
  // Handles loading the same address share one entry: the newer text replaces the older, and the
  // count says how many still need it.
  StagedScene& entry = (*staged_)[address];
  entry.json = std::move(json);
  entry.file = std::move(file);
  ++entry.count;
}

void AssetSystem::UnstageScene(const std::string& address) {
  auto it = staged_->find(address);
  // Staged twice, the entry survives the first call (2 to 1) and goes with the second (1 to 0). An
  // unknown address is ignored.
  if (it != staged_->end() && --it->second.count <= 0) staged_->erase(it);
}

}  // namespace engine::assets
