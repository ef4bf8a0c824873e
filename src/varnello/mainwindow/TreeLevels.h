#pragma once
// Keeps the panes' trees in step with the folders the program changes. A tree re-reads itself
// only when its own active folder changes: a folder made, removed or renamed in any other level
// it shows stays unseen, and a folder opened from a listing may be one the tree never read.
#include <string>
#include <vector>

namespace varnello {

class Master;

// The folders whose sub-folders change when the folders among `items` leave them or are copied
// beside themselves (`parents`), or arrive in `into` (empty: nowhere). Asked before the items
// move or go; files change no tree.
std::vector<std::wstring> TreeLevelsTouched(const std::vector<std::wstring>& items, bool parents,
                                            const std::wstring& into = {});

class TreeLevels {
 public:
  explicit TreeLevels(Master& master) : m_(master) {}

  // The sub-folders of `folders` changed: every shown tree that shows one of them reads its
  // folders again, keeping its active and expanded folders.
  void Changed(const std::vector<std::wstring>& folders);
  // The folder `from` is now `to`: a pane in it or below it follows it to its new name, and
  // the trees that show the level it is in read it again.
  void Renamed(const std::wstring& from, const std::wstring& to);
  // Opens `folder` in pane `pane` as the listing asked (`parent` is the tree folder to expand
  // first): a tree that has not read it reads that level again, and a folder out of the tree's
  // reach is opened by the listing alone.
  void Open(short pane, const std::wstring& folder, const std::wstring& parent);

 private:
  // Reads the tree of `pane` again; an active folder that is gone gives way first to the
  // nearest folder above it that the tree shows, which the pane's listing then shows.
  void Reread(short pane);
  // Pane `pane` shows `folder`, its tree expanded down to it where the tree reaches.
  void Follow(short pane, const std::wstring& folder);
  // Whether the tree of `pane` is shown and reads its folders.
  bool Live(short pane) const;

  Master& m_;
};

}  // namespace varnello
