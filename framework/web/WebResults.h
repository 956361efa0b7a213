#pragma once
// What a web request hands back: the body as text or as bytes together with the caller's value, or one
// of the two failures below.
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace OrvoFramework {

class WebStringResult {
 public:
  WebStringResult(std::string result, std::any userData)
      : result_(std::move(result)), userData_(std::move(userData)) {}

  const std::string& Result() const { return result_; }
  const std::any& UserData() const { return userData_; }
  // "[Result]:" followed by the body.
  std::string ToString() const { return "[Result]:" + result_; }

 private:
  std::string result_;
  std::any userData_;
};

class WebBufferResult {
 public:
  WebBufferResult(std::vector<uint8_t> result, std::any userData)
      : result_(std::move(result)), userData_(std::move(userData)) {}

  const std::vector<uint8_t>& Result() const { return result_; }
  const std::any& UserData() const { return userData_; }

 private:
  std::vector<uint8_t> result_;
  std::any userData_;
};

// A request that failed on the way or was answered with an error status (400 and above).
class WebRequestException : public std::runtime_error {
 public:
  WebRequestException(const std::string& message, engine::net::HttpError error, int statusCode)
      : std::runtime_error(message), error_(error), statusCode_(statusCode) {}

  engine::net::HttpError Error() const { return error_; }
  // The HTTP status of an error response, 0 when no response came.
  int StatusCode() const { return statusCode_; }

 private:
  engine::net::HttpError error_;
  int statusCode_;
};

// A request that got no complete answer within its time-out.
class WebTimeoutException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace OrvoFramework
