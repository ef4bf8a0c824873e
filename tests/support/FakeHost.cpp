/*
 * Each event handler appends one RecordedEvent through Record, with the event's method name and,
 * where a test checks them, its arguments flattened to text. Click, PushedDownFolder, Message,
 * ForceQuit and PasteItems then run their scripted hook if one is set, so the hook already finds
 * its own event in Events. Messages and Count read that log back. The two answering events fill
 * their by-reference result only for an index inside the Bookmarks or PaneShown array, and
 * otherwise leave the control's value untouched.
 */
#include "support/FakeHost.h"

namespace testsupport {

std::vector<std::wstring> FakeHost::Messages() const {
  std::vector<std::wstring> out;
  // Keeps the order the messages were heard in and skips every other event.
  for (const auto& e : Events)
    if (e.Name == L"Message") out.push_back(e.Text);
  return out;
}

int FakeHost::Count(const std::wstring& name) const {
  int n = 0;
  // The comparison adds 1 for each event whose name matches exactly and 0 for the rest.
  for (const auto& e : Events) n += e.Name == name;
  return n;
}

void FakeHost::Click() {
  Record(L"Click");
  if (OnClick) OnClick();
}
void FakeHost::DriveClick() { Record(L"DriveClick"); }
void FakeHost::FBMouseDown(short&, short&, float&, float&) { Record(L"FBMouseDown"); }
// Joins the arguments with '|'. Button 2, folder C:\a\, parent C:\, path C:\a\x.txt, name x.txt,
// useCurrent false and type 3 record as "2|C:\a\|C:\|C:\a\x.txt|x.txt|item|3". The second short
// and both coordinates are left out.
void FakeHost::FBRightClick(short& button, short&, float&, float&, std::wstring& folder,
                            std::wstring& parent, std::wstring& path, std::wstring& name,
                            bool& useCurrent, zenlo::sTypes type) {
  // Everything the host's menu is built from, in the order of the arguments.
  Record(L"FBRightClick", std::to_wstring(button) + L"|" + folder + L"|" + parent + L"|" + path +
                              L"|" + name + L"|" + (useCurrent ? L"current" : L"item") + L"|" +
                              std::to_wstring(static_cast<int>(type)));
}
void FakeHost::FBMouseUp(short&, short&, float&, float&) { Record(L"FBMouseUp"); }
void FakeHost::FBMouseMove(short&, short&, float&, float&) { Record(L"FBMouseMove"); }
void FakeHost::MouseMoveBasic() { Record(L"MouseMoveBasic"); }
void FakeHost::PushedNewFolder(std::wstring&, std::wstring&) { Record(L"PushedNewFolder"); }
void FakeHost::PushedNewFolder2() { Record(L"PushedNewFolder2"); }
void FakeHost::PushedUpFolder(std::wstring&, std::wstring&) { Record(L"PushedUpFolder"); }
void FakeHost::PushedDownFolder(std::wstring& currentFolder, std::wstring& parentFolder) {
  Record(L"PushedDownFolder", currentFolder + L"|" + parentFolder);
  if (OnPushedDownFolder) OnPushedDownFolder(currentFolder);
}
void FakeHost::PushedUpFolder2() { Record(L"PushedUpFolder2"); }
void FakeHost::DragStart() { Record(L"DragStart"); }
void FakeHost::SetActiveIndex() { Record(L"SetActiveIndex"); }
void FakeHost::SetLockedIndex() { Record(L"SetLockedIndex"); }
void FakeHost::SetMasterMousePointer(short& p) {
  Record(L"SetMasterMousePointer", std::to_wstring(p));
}
void FakeHost::SetActiveButton(short& b) { Record(L"SetActiveButton", std::to_wstring(b)); }
void FakeHost::Message(std::wstring& strMessage) {
  Record(L"Message", strMessage);
  if (OnMessage) OnMessage(strMessage);
}
void FakeHost::UpdateMasterHeadings() { Record(L"UpdateMasterHeadings"); }
void FakeHost::MouseScrolled(bool&) { Record(L"MouseScrolled"); }
void FakeHost::KeyPressed(short& k) { Record(L"KeyPressed", std::to_wstring(k)); }
void FakeHost::SpaceKeyUp() { Record(L"SpaceKeyUp"); }
void FakeHost::MouseLocked(bool& l) { Record(L"MouseLocked", l ? L"true" : L"false"); }
void FakeHost::ForceQuit() {
  Record(L"ForceQuit");
  if (OnForceQuit) OnForceQuit();
}
void FakeHost::UpdateFileName(std::wstring& f) { Record(L"UpdateFileName", f); }
// Only the source goes into the log; the text and the operation reach the test solely through
// OnPasteItems.
void FakeHost::PasteItems(std::wstring& s, std::wstring& text, std::wstring& operation) {
  Record(L"PasteItems", s);
  if (OnPasteItems) OnPasteItems(s, text, operation);
}
void FakeHost::NotifySourceIndex() { Record(L"NotifySourceIndex"); }
void FakeHost::GetBookmark(short& i, std::wstring& path) {
  Record(L"GetBookmark", std::to_wstring(i));
  // Indices 0 to 9 match the ten Bookmarks slots; any other index is still recorded but leaves
  // `path` as the control passed it.
  if (i >= 0 && i < 10) path = Bookmarks[i];
}
void FakeHost::PaneWantsToMimicFolder(short& p) {
  Record(L"PaneWantsToMimicFolder", std::to_wstring(p));
}
void FakeHost::IsPaneActive(short& p, bool& result) {
  Record(L"IsPaneActive", std::to_wstring(p));
  // The same bounds rule applies to the five PaneShown entries: index 5 or -1 leaves `result`
  // unchanged.
  if (p >= 0 && p < 5) result = PaneShown[p];
}

}  // namespace testsupport
