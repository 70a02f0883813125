#pragma once
// The failure of an SQLite call: its result code and the connection's
// message. The statement layer throws it; every cache operation catches it
// and reports the operation as failed.

#include <stdexcept>
#include <string>

class SqlError : public std::runtime_error {
 public:
  SqlError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int Code() const noexcept { return code_; }

 private:
  int code_;
};
