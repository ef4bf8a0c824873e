#pragma once
// Item ids as the shell knows them: a folder bound once and each of its items parsed in it with
// what the list's read found of the item, so the shell builds the id from that data instead of
// searching a large folder for the name. The pane menu and the ids kept ahead use this one road,
// so an id kept ahead is the id the menu would have made.
#include <windows.h>
#include <objidl.h>
#include <shtypes.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/PaneList.h"

// The shell's headers declare names (Folder, ...) that clash with the program's own: only the
// interface is named here.
struct IShellFolder;

namespace varnello {

// Owns one reference to a COM interface.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() { Reset(); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void** Out() {
    Reset();
    return reinterpret_cast<void**>(&p_);
  }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // Keeps a reference of its own to `p`.
  void Share(T* p) {
    if (p) p->AddRef();
    Reset();
    p_ = p;
  }

 private:
  T* p_ = nullptr;
};

struct PidlFree {
  void operator()(ITEMIDLIST* p) const { CoTaskMemFree(p); }
};
using Pidl = std::unique_ptr<ITEMIDLIST, PidlFree>;
// An id that a menu on the screen may still use after whoever made it let it go.
using SharedPidl = std::shared_ptr<const ITEMIDLIST>;

// The folder an item lies in ("C:\a" for "C:\a\b", "C:\" for "C:\a"), as a part of `path`;
// empty for a drive root and for a name without a folder. Made without a copy: a menu over
// many items asks it of each.
std::wstring_view ParentFolderOf(const std::wstring& path);
// The last name of the path (a folder's without its backslash), as a part of `path`.
std::wstring_view NameIn(const std::wstring& path);

class FileData;

// A parse context that carries the data of the item being parsed: what the list's read found
// of it, else what the disk says now; null (an ordinary parse, which reports a missing item)
// when neither is there.
class KnownItems {
 public:
  KnownItems();
  ~KnownItems();
  KnownItems(const KnownItems&) = delete;
  KnownItems& operator=(const KnownItems&) = delete;

  IBindCtx* For(const std::wstring& path, std::wstring_view name, const ListedDetails* listed);

 private:
  FileData* data_ = nullptr;
  Com<IBindCtx> context_;
  bool usable_ = false;
};

// Parses `name` in `in`; the failure, if any, is left in `failure`.
bool ParseName(IShellFolder& in, HWND owner, const std::wstring& name, Pidl& out,
               HRESULT& failure, IBindCtx* context = nullptr);

// The id of one item of `folder` from its name and listed data: exactly one level, else a
// failure (a name that the folder resolves deeper is not one of its items).
bool ParseChild(IShellFolder& folder, HWND owner, const std::wstring& name, IBindCtx* context,
                Pidl& out, HRESULT& failure);

// Binds `folder` (a path with at least one level below the desktop, or a drive root) as a shell
// folder; the desktop itself when the path names it.
bool BindFolder(HWND owner, const std::wstring& folder, Com<IShellFolder>& out, HRESULT& failure);

class MarkedItemIds;
struct KeptMarks;

// The items of a menu as the shell knows them: one parent folder and one child id per item, in
// the order of the paths, each item parsed in its folder. Items of different folders are not
// resolved at all.
class ShellItems {
 public:
  bool Mixed = false;
  HRESULT Failure = S_OK;
  Com<IShellFolder> Parent;
  std::vector<SharedPidl> Children;

  // `details` by position in `paths` (the first, the item clicked, is read from the disk all
  // the same); `kept` (may be null) gives the folder and the ids made ahead that match.
  bool Resolve(HWND owner, const std::vector<std::wstring>& paths,
               const std::vector<std::optional<ListedDetails>>* details,
               const MarkedItemIds* kept);
  // Every marked item's id made ahead (`kept`), the item clicked (at `clickedAt`) made anew
  // from the disk and put first: one read says when it is gone.
  bool ResolveKept(HWND owner, std::shared_ptr<const KeptMarks> kept, std::uint32_t clickedAt,
                   const std::wstring& clickedPath);
  std::vector<LPCITEMIDLIST> Ids() const;
  // The ids in the menu's order.
  size_t Count() const { return kept_ ? keptIds_.size() : Children.size(); }

 private:
  std::shared_ptr<const KeptMarks> kept_;
  Pidl clicked_;
  std::vector<LPCITEMIDLIST> keptIds_;

  // Drive roots: each parsed whole and taken from the folder that holds it.
  bool ResolveWhole(HWND owner, IShellFolder& desktop, const std::vector<std::wstring>& paths);
};

}  // namespace varnello
