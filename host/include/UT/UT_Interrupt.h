#pragma once
// UT_Interrupt: the host's one interrupt flag for long operations, set when the user asks to
// stop. UT_AutoInterrupt: the scope of one interruptible operation.

#include <string>

class UT_Interrupt {
 public:
  bool opInterrupt() const { return interrupted_; }
  void setInterrupted(bool interrupted) { interrupted_ = interrupted; }

 private:
  bool interrupted_ = false;
};

UT_Interrupt* UTgetInterrupt();

class UT_AutoInterrupt {
 public:
  explicit UT_AutoInterrupt(const char* message, UT_Interrupt* interrupt = UTgetInterrupt())
      : message_(message ? message : ""), interrupt_(interrupt) {}
  UT_AutoInterrupt(const UT_AutoInterrupt&) = delete;
  UT_AutoInterrupt& operator=(const UT_AutoInterrupt&) = delete;
  ~UT_AutoInterrupt() = default;

  const char* getMessage() const { return message_.c_str(); }
  bool wasInterrupted() const { return interrupt_ && interrupt_->opInterrupt(); }

 private:
  std::string message_;
  UT_Interrupt* interrupt_;
};
