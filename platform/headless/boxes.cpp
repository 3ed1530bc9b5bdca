#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace plat {

namespace {
std::vector<headless::box_record> box_log;
std::deque<int> box_answers;
}  // namespace

int message_box(window_handle, const char* text, const char* caption, uint32_t flags) {
  box_log.push_back({text ? text : "", caption ? caption : "", flags});
  if (box_answers.empty()) return IDOK;
  int answer = box_answers.front();
  box_answers.pop_front();
  return answer;
}

namespace headless {
std::vector<box_record>& boxes() { return box_log; }
void script_box_answer(int answer) { box_answers.push_back(answer); }
void reset_boxes() {
  box_log.clear();
  box_answers.clear();
}
}  // namespace headless

}  // namespace plat
