#include "shell/platform/headless/headless_window_system.h"

namespace platform {

namespace {
// A fixed frame so window arithmetic is exact in tests: 4-pixel borders, a 19-pixel caption
// and a 19-pixel menu row.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kMenuRow = 19;
}  // namespace

HeadlessWindowSystem::HeadlessWindowSystem() = default;

bool HeadlessWindowSystem::GetMessage(Message* out) {
  while (true) {
    if (PeekMessage(out, true)) return out->message != msg::kQuit;
    // Nothing queued: the only thing that can still happen is a timer, so skip ahead to it.
    std::optional<uint32_t> wait = MillisecondsToNextTimer();
    if (!wait) {
      starved_ = true;
      *out = Message{WindowHandle::None, msg::kQuit, 0, 0, 0};
      return false;
    }
    AdvanceClock(*wait / 1000.0);
  }
}

Rect HeadlessWindowSystem::AdjustWindowRect(Rect r, uint32_t windowStyle, bool hasMenu) const {
  const bool framed = windowStyle & (style::kCaption | style::kThickFrame);
  if (framed) {
    r.left -= kBorder;
    r.right += kBorder;
    r.bottom += kBorder;
    r.top -= kBorder;
  }
  if (windowStyle & style::kCaption) r.top -= kCaption;
  if (hasMenu) r.top -= kMenuRow;
  return r;
}

int HeadlessWindowSystem::MessageBox(WindowHandle owner, const std::string& text,
                                     const char* caption, uint32_t flags) {
  int result = kIdOk;
  if (!boxAnswers_.empty()) {
    result = boxAnswers_.front();
    boxAnswers_.pop_front();
  }
  boxes_.push_back(
      ShownBox{owner, text, caption ? caption : kDefaultMessageBoxCaption, flags, result});
  return result;
}

int HeadlessWindowSystem::DialogBox(const ResourceModule& module, int templateId,
                                    WindowHandle owner) {
  if (!module.FindDialog(templateId)) {
    SetLastError(error::kResourceNameNotFound);
    return -1;
  }
  int result = kIdOk;
  if (!dialogAnswers_.empty()) {
    result = dialogAnswers_.front();
    dialogAnswers_.pop_front();
  }
  dialogs_.push_back(ShownDialog{templateId, owner, result});
  return result;
}

bool HeadlessWindowSystem::ChooseColor(WindowHandle, ColorRef* color,
                                       std::array<ColorRef, 16>* customColors) {
  ++colorDialogsShown_;
  if (colorAnswers_.empty()) return false;
  const ColorAnswer answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  if (answer.changeCustomColors && customColors) *customColors = answer.customColors;
  if (answer.confirmed) *color = answer.color;
  return answer.confirmed;
}

FileDialogResult HeadlessWindowSystem::AnswerFile(bool save, const FileDialogRequest& request) {
  fileRequests_.push_back(FileRequestRecord{save, request});
  if (fileAnswers_.empty()) return FileDialogResult{};
  FileDialogResult answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}

FileDialogResult HeadlessWindowSystem::GetOpenFileName(const FileDialogRequest& request) {
  return AnswerFile(false, request);
}

FileDialogResult HeadlessWindowSystem::GetSaveFileName(const FileDialogRequest& request) {
  return AnswerFile(true, request);
}

std::string HeadlessWindowSystem::MediaFolder() const {
  return mediaFolder_;
}

bool HeadlessWindowSystem::QueryPerformanceFrequency(int64_t* ticksPerSecond) const {
  if (!counterAvailable_) return false;
  *ticksPerSecond = 1'000'000;
  return true;
}

bool HeadlessWindowSystem::QueryPerformanceCounter(int64_t* ticks) const {
  if (!counterAvailable_) return false;
  *ticks = clockMicros_;
  return true;
}

uint32_t HeadlessWindowSystem::TickCountMs() const {
  return static_cast<uint32_t>(clockMicros_ / 1000);
}

void HeadlessWindowSystem::PostKey(WindowHandle window, int virtualKey, bool down,
                                   uint32_t modifiers) {
  PostInput(Message{window, down ? msg::kKeyDown : msg::kKeyUp, static_cast<uintptr_t>(virtualKey),
                    0, modifiers});
}

void HeadlessWindowSystem::PostMouse(WindowHandle window, uint32_t message, int x, int y,
                                     uintptr_t buttons) {
  if (message == msg::kMouseMove) SendMessage(window, msg::kSetCursor, 0, 0);
  PostInput(Message{window, message, buttons, MakeLong(x, y), 0});
}

}  // namespace platform
