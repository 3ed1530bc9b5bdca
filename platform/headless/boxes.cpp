/*
 * Message boxes return at once: each call is logged, then answered from a queue that tests fill
 * beforehand.
 */
#include "platform/headless/headless.h"
#include "platform/plat.h"

namespace plat {

namespace {
struct box_state {
  std::vector<headless::box_record> box_log;
  std::deque<int> box_answers;
};
box_state message_boxes;
}  // namespace

int message_box(window_handle, const char* text, const char* caption, uint32_t flags) {
  // Logged before the answer is chosen, so boxes without a scripted answer are recorded too. Null
  // texts become empty strings.
  message_boxes.box_log.push_back({text ? text : "", caption ? caption : "", flags});
  if (message_boxes.box_answers.empty()) return IDOK;
  int answer = message_boxes.box_answers.front();
  message_boxes.box_answers.pop_front();
  return answer;
}

namespace headless {
std::vector<box_record>& boxes() { return message_boxes.box_log; }
void script_box_answer(int answer) { message_boxes.box_answers.push_back(answer); }
void reset_boxes() { message_boxes = {}; }
}  // namespace headless

}  // namespace plat
