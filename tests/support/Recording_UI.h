#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/User_Interface.h"

// A user interface that records every call as text and answers questions
// from a queue (0, the cautious button, when the queue is empty).
class Recording_UI : public User_Interface {
 public:
  void trace(const std::string& call) override { calls.push_back(call); }

  int choice(const std::string& question, const std::string& b0, const std::string& b1,
             const std::string& b2) override {
    User_Interface::choice(question, b0, b1, b2);
    // What else happens while a question is open (a timer, a signal).
    if (while_asking) while_asking();
    if (answers.empty()) return 0;
    int a = answers.front();
    answers.pop_front();
    return a;
  }

  bool called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // Calls that begin with prefix, in order.
  std::vector<std::string> starting_with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }

  std::vector<std::string> calls;
  std::deque<int> answers;
  std::function<void()> while_asking;
};
