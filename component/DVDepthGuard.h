// Raises a counter for the length of a scope, whatever way the scope ends: changes that run
// inside other changes, and tab reloads held back while a statement is placed.
#pragma once

namespace dravel {

class TDVDepthGuard {
 public:
  explicit TDVDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDVDepthGuard() { --depth_; }
  TDVDepthGuard(const TDVDepthGuard&) = delete;
  TDVDepthGuard& operator=(const TDVDepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace dravel
