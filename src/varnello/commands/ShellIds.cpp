/*
 * Turns file system paths into shell item ids relative to a single parent folder. ParentFolderOf
 * and NameIn split a path as text. ShellItems::Resolve requires every path to share one parent,
 * takes that folder from the kept ids or binds it once, and then parses each name within it,
 * handing the shell the item's file data through KnownItems. Paths with no parent fall back to
 * ResolveWhole, which parses each full path from the desktop. ResolveKept instead reuses ids made
 * ahead and parses only the clicked item afresh, and Ids returns whichever set was built.
 */
#include "commands/ShellIds.h"

#include <shlobj.h>

#include "commands/FileOperations.h"
#include "commands/MarkedItemIds.h"
#include "toolkit/PlainText.h"
#include "toolkit/PathText.h"

namespace varnello {

// Examples: "C:\a\b.txt" gives "C:\a". "C:\a" and "C:\a\" give "C:\", because cut is 2 after a
// drive letter. A drive root, "\x" or a path with no backslash gives empty text.
std::wstring_view ParentFolderOf(const std::wstring& path) {
  std::wstring_view p = path;
  // Empty, but within the text: the platform's comparisons take no null text.
  const std::wstring_view none = p.substr(0, 0);
  if (IsDriveRoot(path)) return none;
  if (!p.empty() && p.back() == L'\\') p.remove_suffix(1);
  const size_t cut = p.find_last_of(L'\\');
  if (cut == std::wstring_view::npos || cut == 0) return none;
  // A drive's top folder keeps its backslash.
  return p.substr(0, cut == 2 && p[1] == L':' ? cut + 1 : cut);
}

// A trailing backslash is dropped first, so "C:\a\b\" gives "b"; text with no backslash is
// returned whole.
std::wstring_view NameIn(const std::wstring& path) {
  std::wstring_view p = path;
  if (!p.empty() && p.back() == L'\\') p.remove_suffix(1);
  const size_t slash = p.rfind(L'\\');
  return slash == std::wstring_view::npos ? p : p.substr(slash + 1);
}

// The file data of one item, handed to the shell with a parse.
class FileData final : public IFileSystemBindData {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Only IUnknown and IFileSystemBindData are answered; every other interface gets
    // E_NOINTERFACE.
    if (iid == IID_IUnknown || iid == IID_IFileSystemBindData) {
      *out = static_cast<IFileSystemBindData*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    // The count starts at 1 for the creator, and the last Release deletes the object.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE SetFindData(const WIN32_FIND_DATAW* data) override {
    if (!data) return E_POINTER;
    data_ = *data;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFindData(WIN32_FIND_DATAW* data) override {
    if (!data) return E_POINTER;
    *data = data_;
    return S_OK;
  }
  // Filled in place: a copy per item is a tenth of the parse over thousands of items.
  WIN32_FIND_DATAW& Data() { return data_; }

 private:
  // The private destructor means the object can only be destroyed through Release.
  ~FileData() = default;
  LONG refs_ = 1;
  WIN32_FIND_DATAW data_{};
};

namespace {

FILETIME FileTimeOf(std::uint64_t t) {
  return {static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

}  // namespace

// KnownItems owns the first reference to data_ and releases it in its destructor. usable_ is set
// only from the results of SetBindOptions and RegisterObjectParam; when CreateBindCtx fails, the
// constructor returns before either runs.
KnownItems::KnownItems() {
  data_ = new FileData;
  if (FAILED(CreateBindCtx(0, reinterpret_cast<IBindCtx**>(context_.Out())))) return;
  BIND_OPTS options{};
  options.cbStruct = sizeof options;
  // STGM_CREATE in the bind options, together with file data registered under
  // STR_FILE_SYS_BIND_DATA, lets the shell parse a name from the given data.
  options.grfMode = STGM_CREATE;
  usable_ = SUCCEEDED(context_->SetBindOptions(&options)) &&
            SUCCEEDED(context_->RegisterObjectParam(const_cast<wchar_t*>(STR_FILE_SYS_BIND_DATA),
                                                    data_));
}

KnownItems::~KnownItems() { data_->Release(); }

IBindCtx* KnownItems::For(const std::wstring& path, std::wstring_view name,
                          const ListedDetails* listed) {
  if (!usable_) return nullptr;
  // cFileName holds MAX_PATH characters including its terminator, so a name of MAX_PATH characters
  // or more is refused and parsed without bind data.
  if (name.size() >= MAX_PATH) return nullptr;
  WIN32_FIND_DATAW& d = data_->Data();
  // Listed details are used as given. Otherwise the attributes are read from disk through the long
  // path form, and a failed read returns null, so that item is parsed with no context. For
  // example, a Size of 0x100000002 gives a high part of 1 and a low part of 2.
  if (listed) {
    d.dwFileAttributes = listed->Attributes;
    d.ftCreationTime = FileTimeOf(listed->Created);
    d.ftLastAccessTime = FileTimeOf(listed->Accessed);
    d.ftLastWriteTime = FileTimeOf(listed->Written);
    d.nFileSizeHigh = static_cast<DWORD>(listed->Size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(listed->Size & 0xFFFFFFFFu);
  } else {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(tk::LongPathForm(path).c_str(), GetFileExInfoStandard, &a))
      return nullptr;
    d.dwFileAttributes = a.dwFileAttributes;
    d.ftCreationTime = a.ftCreationTime;
    d.ftLastAccessTime = a.ftLastAccessTime;
    d.ftLastWriteTime = a.ftLastWriteTime;
    d.nFileSizeHigh = a.nFileSizeHigh;
    d.nFileSizeLow = a.nFileSizeLow;
  }
  // The same data_ is refilled for each item, and fields not written here keep the values of the
  // previous item.
  name.copy(d.cFileName, name.size());
  d.cFileName[name.size()] = L'\0';
  // The returned context is shared: each call to For overwrites its data, so it serves only the
  // parse that follows.
  return context_.Get();
}

// The id returned is owned by out even when the call fails. Success needs both a succeeding
// HRESULT and a non-null id, and failure receives the HRESULT.
bool ParseName(IShellFolder& in, HWND owner, const std::wstring& name, Pidl& out,
               HRESULT& failure, IBindCtx* context) {
  LPITEMIDLIST id = nullptr;
  ULONG eaten = 0;
  failure = in.ParseDisplayName(owner, context, const_cast<wchar_t*>(name.c_str()), &eaten, &id,
                                nullptr);
  out.reset(id);
  return SUCCEEDED(failure) && id;
}

// Accepts only a single-level id, whose first item has a non-zero size and is followed by the
// terminator. A name that parses into two levels is refused with E_INVALIDARG.
bool ParseChild(IShellFolder& folder, HWND owner, const std::wstring& name, IBindCtx* context,
                Pidl& out, HRESULT& failure) {
  if (!ParseName(folder, owner, name, out, failure, context)) return false;
  const auto* next = reinterpret_cast<const ITEMIDLIST*>(
      reinterpret_cast<const BYTE*>(out.get()) + out->mkid.cb);
  if (out->mkid.cb == 0 || next->mkid.cb != 0) {
    failure = E_INVALIDARG;
    return false;
  }
  return true;
}

bool BindFolder(HWND owner, const std::wstring& folder, Com<IShellFolder>& out, HRESULT& failure) {
  Com<IShellFolder> desktop;
  if (FAILED(failure = SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.Out()))))
    return false;
  // One parse of the folder and one of each name within it: a whole path parsed from the
  // desktop walks every folder on the way, which costs dearly in a large folder.
  Pidl folderId;
  if (!ParseName(*desktop.Get(), owner, folder, folderId, failure)) return false;
  // An empty id means the folder is the desktop itself, so the desktop is shared instead of bound.
  if (folderId->mkid.cb == 0) {
    out.Share(desktop.Get());
    return true;
  }
  return SUCCEEDED(failure = desktop->BindToObject(folderId.get(), nullptr, IID_IShellFolder,
                                                   out.Out()));
}

bool ShellItems::Resolve(HWND owner, const std::vector<std::wstring>& paths,
                         const std::vector<std::optional<ListedDetails>>* details,
                         const MarkedItemIds* kept) {
  // paths[0] is read without a check, so paths must not be empty.
  const std::wstring_view first = ParentFolderOf(paths[0]);
  for (const auto& p : paths) {
    // A listing's items share its folder's very text: only a text that differs needs the
    // locale's case-blind comparison, which costs about a microsecond a call.
    const std::wstring_view parent = ParentFolderOf(p);
    // Differing parents set Mixed and return false before anything is bound.
    if (parent != first && !tk::SameText(parent, first)) {
      Mixed = true;
      return false;
    }
  }
  const std::wstring folder(first);
  // An empty parent, as for a drive root or a path without a backslash, sends every path through a
  // parse from the desktop.
  if (folder.empty()) {
    Com<IShellFolder> desktop;
    if (FAILED(Failure = SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.Out()))))
      return false;
    return ResolveWhole(owner, *desktop.Get(), paths);
  }
  // The ids kept ahead go with the folder kept with them.
  if (!kept || !kept->FindFolder(folder, Parent)) {
    // When the kept ids cannot supply the folder, kept is cleared so that none of its ids are
    // mixed with a freshly bound Parent.
    kept = nullptr;
    if (!BindFolder(owner, folder, Parent, Failure)) return false;
  }
  Children.reserve(paths.size());
  KnownItems known;
  std::wstring name;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::wstring& p = paths[i];
    // The item clicked is read from the disk all the same: one read says when it is gone.
    const ListedDetails* listed = i > 0 && details && i < details->size() && (*details)[i]
                                      ? &*(*details)[i]
                                      : nullptr;
    // A kept id is used only when the item has listed details and kept finds a match for its
    // folder, name and details; otherwise the name is parsed.
    if (listed && kept) {
      if (SharedPidl id = kept->Find(folder, NameIn(p), *listed)) {
        Children.push_back(std::move(id));
        continue;
      }
    }
    Pidl child;
    name.assign(NameIn(p));
    // A failing parse stops the loop with Failure set, and the Children already pushed remain.
    if (!ParseChild(*Parent.Get(), owner, name, known.For(p, name, listed), child, Failure))
      return false;
    Children.push_back(std::move(child));
  }
  return true;
}

bool ShellItems::ResolveKept(HWND owner, std::shared_ptr<const KeptMarks> kept,
                             std::uint32_t clickedAt, const std::wstring& clickedPath) {
  // clickedAt must index kept->Ids.
  if (!kept || clickedAt >= kept->Ids.size()) return false;
  Parent.Share(kept->Parent.Get());
  KnownItems known;
  const std::wstring name(NameIn(clickedPath));
  if (!ParseChild(*Parent.Get(), owner, name, known.For(clickedPath, name, nullptr), clicked_,
                  Failure))
    return false;
  const std::vector<LPCITEMIDLIST>& ids = kept->Ids;
  keptIds_.reserve(ids.size());
  // The clicked item comes first, then the kept ids in order with the one at clickedAt skipped.
  // With Ids [a, b, c] and clickedAt 1, the result is [fresh b, a, c].
  keptIds_.push_back(clicked_.get());
  keptIds_.insert(keptIds_.end(), ids.begin(), ids.begin() + clickedAt);
  keptIds_.insert(keptIds_.end(), ids.begin() + clickedAt + 1, ids.end());
  // kept_ holds the KeptMarks so that the ids borrowed into keptIds_ stay alive.
  kept_ = std::move(kept);
  return true;
}

std::vector<LPCITEMIDLIST> ShellItems::Ids() const {
  // The pointers are owned by this object or by kept_, and they stay valid only while both live.
  if (kept_) return keptIds_;
  std::vector<LPCITEMIDLIST> ids;
  ids.reserve(Children.size());
  for (const auto& c : Children) ids.push_back(c.get());
  return ids;
}

bool ShellItems::ResolveWhole(HWND owner, IShellFolder& desktop,
                              const std::vector<std::wstring>& paths) {
  for (const auto& p : paths) {
    Pidl whole;
    if (!ParseName(desktop, owner, p, whole, Failure)) return false;
    Com<IShellFolder> parent;
    LPCITEMIDLIST child = nullptr;
    if (FAILED(Failure = SHBindToParent(whole.get(), IID_IShellFolder, parent.Out(), &child)))
      return false;
    // The child id points inside whole, which is freed at the end of each pass, so it is cloned.
    Pidl copy(ILClone(child));
    if (!copy) {
      Failure = E_OUTOFMEMORY;
      return false;
    }
    Children.push_back(std::move(copy));
    // Parent is taken from the first path only.
    if (!Parent) Parent.Share(parent.Get());
  }
  return true;
}

}  // namespace varnello
