#include "listing/model/PerUserPropertyFile.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "listing/model/PathText.h"
#include "listing/model/PooledWork.h"
#include "toolkit/Error.h"
#include "toolkit/SettingRecords.h"
#include "toolkit/Text.h"

namespace zenlo {

namespace {

constexpr char kHeader[] = "Varnello file properties 1";

long HresultOf(DWORD error) { return static_cast<long>(HRESULT_FROM_WIN32(error)); }

[[noreturn]] void ThrowLastError(const std::wstring& what) {
  const DWORD error = GetLastError();
  throw tk::RuntimeError(HresultOf(error ? error : ERROR_GEN_FAILURE), what);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ && h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// Serialises read-modify-write of one records file across stores and processes.
class RecordsLock {
 public:
  explicit RecordsLock(const std::wstring& path) {
    std::wstring name = L"Local\\VarnelloFileProperties-";
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a of the upper-cased path
    for (wchar_t c : tk::UpperCase(path)) hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    wchar_t hex[17];
    std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
    name += hex;
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex_) {
      const DWORD r = WaitForSingleObject(mutex_, 10000);
      owned_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    if (!owned_) throw tk::RuntimeError(static_cast<long>(0x80030021u),  // STG_E_LOCKVIOLATION
                                        L"The property records are busy.");
  }
  ~RecordsLock() {
    if (owned_) ReleaseMutex(mutex_);
    if (mutex_) CloseHandle(mutex_);
  }
  RecordsLock(const RecordsLock&) = delete;
  RecordsLock& operator=(const RecordsLock&) = delete;

 private:
  HANDLE mutex_ = nullptr;
  bool owned_ = false;
};

std::string Escape(const std::wstring& text) {
  std::string out;
  for (char c : tk::ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::wstring Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    char c = field[i];
    if (c == '\\' && i + 1 < field.size()) {
      const char n = field[++i];
      c = n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    out += c;
  }
  return tk::FromUtf8(out);
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool ParseKey(const std::string& text, FileKey& key) {
  unsigned long serial = 0;
  unsigned long long index = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%8lx %16llx%c", &serial, &index, &tail) != 2) return false;
  key.VolumeSerial = static_cast<DWORD>(serial);
  key.FileIndex = index;
  return true;
}

}  // namespace

std::size_t FileKeyIndex::Start(const FileKey& key) const {
  const std::uint64_t mixed =
      (key.FileIndex ^ (static_cast<std::uint64_t>(key.VolumeSerial) << 32)) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
}

std::size_t FileKeyIndex::Find(const FileKey& key) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = Start(key); slots_[at]; at = (at + 1) & mask) {
    const Entry& e = entries_[slots_[at] - 1];
    if (e.Key == key) return e.Place;
  }
  return kNone;
}

std::pair<std::size_t, bool> FileKeyIndex::Emplace(const FileKey& key, std::size_t place) {
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = Start(key);
  for (; slots_[at]; at = (at + 1) & mask) {
    const Entry& e = entries_[slots_[at] - 1];
    if (e.Key == key) return {e.Place, false};
  }
  entries_.push_back({key, place});
  slots_[at] = static_cast<std::uint32_t>(entries_.size());
  return {place, true};
}

void FileKeyIndex::Clear() {
  entries_.clear();
  slots_.clear();
}

void FileKeyIndex::Grow() {
  slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t at = Start(entries_[i].Key);
    while (slots_[at]) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(i + 1);
  }
}

// A batch's write under way, holding the records' lock from before the records were looked at
// until the write is taken in.
class PerUserPropertyFile::CommitWrite {
 public:
  explicit CommitWrite(const std::wstring& path) : lock_(path) {}
  ~CommitWrite() { Wait(); }
  CommitWrite(const CommitWrite&) = delete;
  CommitWrite& operator=(const CommitWrite&) = delete;

  // Formats the file's records here, on the thread that has just changed them (on the worker,
  // beside the listing's drawing, it took longer), and writes them, on the worker when one is
  // given.
  void Start(const PerUserPropertyFile& file, PooledWork* worker) {
    try {
      text_ = file.Format(file.cache_);
    } catch (const std::bad_alloc&) {
      error_ = ERROR_NOT_ENOUGH_MEMORY;
      return;
    }
    worker_ = worker;
    if (worker_ && worker_->Run([this, &file] { Run(file); })) return;
    worker_ = nullptr;  // no thread to be had: written here instead
    Run(file);
  }
  void Wait() {
    if (worker_) worker_->Wait();
    worker_ = nullptr;
  }
  DWORD Error() const { return error_; }
  // The file's time and size as written; false when they could not be read.
  bool Written(FILETIME& time, std::uint64_t& size) const {
    if (!known_) return false;
    time = info_.ftLastWriteTime;
    size = (static_cast<std::uint64_t>(info_.nFileSizeHigh) << 32) | info_.nFileSizeLow;
    return true;
  }

 private:
  void Run(const PerUserPropertyFile& file) {
    try {
      error_ = file.WriteBytes(text_);
    } catch (const std::bad_alloc&) {
      error_ = ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
      error_ = ERROR_GEN_FAILURE;  // nothing may leave the worker
    }
    if (error_ == ERROR_SUCCESS)
      known_ = GetFileAttributesExW(LongPathForm(file.FilePath()).c_str(), GetFileExInfoStandard,
                                    &info_) != FALSE;
  }

  RecordsLock lock_;
  std::string text_;
  DWORD error_ = ERROR_SUCCESS;
  WIN32_FILE_ATTRIBUTE_DATA info_{};
  bool known_ = false;
  PooledWork* worker_ = nullptr;
};

PerUserPropertyFile::PerUserPropertyFile(std::wstring folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != L'\\') folder_ += L'\\';
  path_ = folder_ + L"properties";
}

PerUserPropertyFile::~PerUserPropertyFile() { CompleteWrite(); }

PerUserPropertyFile::Loaded PerUserPropertyFile::Parse(const std::string& text) const {
  Loaded data;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      if (line == kHeader) continue;
    }
    if (line.empty()) continue;
    auto fields = SplitTabs(line);
    Record r;
    if (fields.size() % 2 == 0 || !ParseKey(fields[0], r.Key)) {
      data.Unknown.push_back(line);
      continue;
    }
    for (std::size_t i = 1; i + 1 < fields.size(); i += 2)
      r.Values.emplace_back(Unescape(fields[i]), Unescape(fields[i + 1]));
    data.Index.Emplace(r.Key, data.Records.size());
    data.Volumes.insert(r.Key.VolumeSerial);
    data.Records.push_back(std::move(r));
  }
  return data;
}

PerUserPropertyFile::Record& PerUserPropertyFile::Loaded::At(const FileKey& key) {
  const auto [place, added] = Index.Emplace(key, Records.size());
  if (added) {
    Records.push_back(Record{key, {}});
    Volumes.insert(key.VolumeSerial);
  }
  return Records[place];
}

const PerUserPropertyFile::Record* PerUserPropertyFile::Loaded::Find(const FileKey& key) const {
  const std::size_t place = Index.Find(key);
  return place == FileKeyIndex::kNone ? nullptr : &Records[place];
}

PerUserPropertyFile::Record* PerUserPropertyFile::Loaded::Find(const FileKey& key) {
  const std::size_t place = Index.Find(key);
  return place == FileKeyIndex::kNone ? nullptr : &Records[place];
}

std::string PerUserPropertyFile::Format(const Loaded& data) const {
  std::string out = std::string(kHeader) + "\r\n";
  char key[40];
  for (const auto& r : data.Records) {
    if (r.Values.empty()) continue;
    std::snprintf(key, sizeof key, "%08lx %016llx", static_cast<unsigned long>(r.Key.VolumeSerial),
                  static_cast<unsigned long long>(r.Key.FileIndex));
    out += key;
    for (const auto& [name, value] : r.Values) out += "\t" + Escape(name) + "\t" + Escape(value);
    out += "\r\n";
  }
  for (const auto& line : data.Unknown) out += line + "\r\n";
  return out;
}

// Reads the records again when the file changed since the last read (another store or
// process wrote it). Returns false when there are no records yet.
bool PerUserPropertyFile::LoadIfChanged() {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!GetFileAttributesExW(LongPathForm(path_).c_str(), GetFileExInfoStandard, &info)) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      // Known to be missing already: the cache holds nothing but an open batch's changes.
      const bool knownMissing = cacheValid_ && cachedSize_ == 0 && !cachedTime_.dwLowDateTime &&
                                !cachedTime_.dwHighDateTime;
      if (!knownMissing) Replace({});
      cacheValid_ = true;
      cachedSize_ = 0;
      cachedTime_ = {};
      return false;
    }
    throw tk::RuntimeError(HresultOf(error), L"The property records cannot be read.");
  }
  const std::uint64_t size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (cacheValid_ && size == cachedSize_ && CompareFileTime(&info.ftLastWriteTime, &cachedTime_) == 0)
    return true;
  Handle file(CreateFileW(LongPathForm(path_).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) ThrowLastError(L"The property records cannot be read.");
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(file.get(), &length)) ThrowLastError(L"The property records cannot be read.");
  std::string text(static_cast<std::size_t>(length.QuadPart), '\0');
  DWORD got = 0;
  if (!text.empty() && (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &got,
                                  nullptr) || got != text.size()))
    ThrowLastError(L"The property records cannot be read.");
  BY_HANDLE_FILE_INFORMATION now{};
  GetFileInformationByHandle(file.get(), &now);
  Replace(Parse(text));
  cachedTime_ = now.ftLastWriteTime;
  cachedSize_ = static_cast<std::uint64_t>(length.QuadPart);
  cacheValid_ = true;
  return true;
}

void PerUserPropertyFile::HoldSnapshot(bool hold) {
  CompleteWrite();
  holdSnapshot_ = hold;
  snapshotChecked_ = false;
}

// Brings the records up to date with the file; while a snapshot is held or a batch runs, only
// the first time.
void PerUserPropertyFile::Refresh() {
  CompleteWrite();
  const bool once = holdSnapshot_ || inBatch_;
  if (once && snapshotChecked_ && cacheValid_) return;
  LoadIfChanged();  // no file: no records
  snapshotChecked_ = once;
}

PropertyValues PerUserPropertyFile::Find(const FileKey& key) {
  Refresh();
  const Record* r = cache_.Find(key);
  return r ? r->Values : PropertyValues{};
}

bool PerUserPropertyFile::HasVolume(DWORD serial) {
  Refresh();
  return cache_.Volumes.count(serial) != 0;
}

DWORD PerUserPropertyFile::WriteBytes(const std::string& text) const {
  const std::wstring folder = folder_.substr(0, folder_.size() - 1);  // without its last separator
  if (!CreateDirectoryW(LongPathForm(folder).c_str(), nullptr) &&
      GetLastError() != ERROR_ALREADY_EXISTS) {
    // The parent may be missing too (a fresh profile): make the chain.
    for (std::size_t i = 3; i <= folder.size(); ++i)
      if (i == folder.size() || folder[i] == L'\\')
        CreateDirectoryW(LongPathForm(folder.substr(0, i)).c_str(), nullptr);
  }
  return tk::ReplaceFileContents(LongPathForm(path_), text);
}

void PerUserPropertyFile::WriteReplacing(const std::string& text) {
  const DWORD error = WriteBytes(text);
  if (error != ERROR_SUCCESS)
    throw tk::RuntimeError(HresultOf(error), L"The property records cannot be written.");
}

void PerUserPropertyFile::UpdateValues(const FileKey& key,
                                       const std::function<void(PropertyValues&)>& change) {
  CompleteWrite();
  if (inBatch_) {
    Refresh();
    const Record* r = cache_.Find(key);
    PropertyValues values = r ? r->Values : PropertyValues{};
    change(values);  // a refusal keeps nothing
    Record& now = cache_.At(key);
    now.Values = std::move(values);
    MarkInBatch(now);
    return;
  }
  RecordsLock lock(path_);
  cacheValid_ = false;
  LoadIfChanged();
  Loaded next = cache_;
  change(next.At(key).Values);
  WriteReplacing(Format(next));  // a record left without values is not written
  cacheValid_ = false;  // read back on the next find, with the file's new time
}

// The records read afresh, with the open batch's changes put over them.
void PerUserPropertyFile::Replace(Loaded fresh) {
  std::vector<Record> changed;
  for (std::size_t i : batchRecords_) changed.push_back(std::move(cache_.Records[i]));
  batchRecords_.clear();
  cache_ = std::move(fresh);
  for (Record& r : changed) {
    Record& kept = cache_.At(r.Key);
    kept.Values = std::move(r.Values);
    MarkInBatch(kept);
  }
}

void PerUserPropertyFile::MarkInBatch(Record& record) {
  if (record.InBatch) return;
  record.InBatch = true;
  batchRecords_.push_back(static_cast<std::size_t>(&record - cache_.Records.data()));
}

void PerUserPropertyFile::SetInBatch(const FileKey& key, const std::wstring& name,
                                     const std::optional<std::wstring>& value) {
  Refresh();
  SetRead(key, name, value);
}

void PerUserPropertyFile::SetInBatch(std::span<const FileKey> keys, const std::wstring& name,
                                     const std::optional<std::wstring>& value,
                                     std::span<std::uint8_t> failed) {
  // Nothing between two of them changes the records: they are brought up to date once, and
  // again for the next key only where that failed.
  bool read = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    try {
      if (!read) Refresh();
      read = true;
      SetRead(keys[i], name, value);
      failed[i] = 0;
    } catch (...) {
      failed[i] = 1;
    }
  }
}

// SetInBatch on the records as they are.
void PerUserPropertyFile::SetRead(const FileKey& key, const std::wstring& name,
                                  const std::optional<std::wstring>& value) {
  Record* record = cache_.Find(key);
  if (!record) {
    if (!value) return;
    record = &cache_.At(key);
  }
  MarkInBatch(*record);
  PropertyValues& values = record->Values;
  auto it = std::find_if(values.begin(), values.end(), [&](const auto& v) {
    return v.first == name || tk::SameText(v.first, name);
  });
  if (!value) {
    if (it != values.end()) values.erase(it);
  } else if (it != values.end()) {
    it->second = *value;
  } else {
    values.emplace_back(name, *value);
  }
}

void PerUserPropertyFile::BeginBatch() {
  CompleteWrite();
  batchRecords_.clear();
  inBatch_ = true;
  snapshotChecked_ = false;  // the first look of the batch checks the file
}

void PerUserPropertyFile::EndBatch() {
  for (std::size_t i : batchRecords_)
    if (i < cache_.Records.size()) cache_.Records[i].InBatch = false;
  batchRecords_.clear();
  inBatch_ = false;
  snapshotChecked_ = false;
}

void PerUserPropertyFile::CommitBatch() {
  CompleteWrite();
  const std::unique_ptr<CommitWrite> write = BeginWrite(false);
  if (!write) return;
  const DWORD error = TakeIn(*write);
  if (error != ERROR_SUCCESS)
    throw tk::RuntimeError(HresultOf(error), L"The property records cannot be written.");
}

void PerUserPropertyFile::StartCommit() {
  CompleteWrite();
  write_ = BeginWrite(true);
}

void PerUserPropertyFile::FinishCommit() {
  CompleteWrite();
  const DWORD error = unreportedError_;
  unreportedError_ = ERROR_SUCCESS;
  if (error != ERROR_SUCCESS)
    throw tk::RuntimeError(HresultOf(error), L"The property records cannot be written.");
}

std::unique_ptr<PerUserPropertyFile::CommitWrite> PerUserPropertyFile::BeginWrite(bool onWorker) {
  if (!inBatch_) return nullptr;
  if (batchRecords_.empty()) {
    EndBatch();
    return nullptr;
  }
  try {
    auto write = std::make_unique<CommitWrite>(path_);
    // Over what is on disk now: another store or process may have written since the batch
    // began (read again only then).
    LoadIfChanged();
    if (onWorker && !worker_) worker_ = std::make_unique<PooledWork>();
    write->Start(*this, onWorker ? worker_.get() : nullptr);
    return write;
  } catch (...) {
    EndBatch();
    cacheValid_ = false;  // the batch is dropped: the next look reads the records on disk
    throw;
  }
}

DWORD PerUserPropertyFile::TakeIn(CommitWrite& write) {
  write.Wait();
  EndBatch();
  if (write.Error() != ERROR_SUCCESS) {
    cacheValid_ = false;  // the batch is dropped: the next look reads the records on disk
    return write.Error();
  }
  // Written under the lock: the file is what the cache holds, and the next batch need not read it.
  if (!write.Written(cachedTime_, cachedSize_)) cacheValid_ = false;
  return ERROR_SUCCESS;
}

void PerUserPropertyFile::CompleteWrite() {
  if (!write_) return;
  // Taken off first: what is done below may look at the records.
  const std::unique_ptr<CommitWrite> write = std::move(write_);
  const DWORD error = TakeIn(*write);
  if (error != ERROR_SUCCESS && unreportedError_ == ERROR_SUCCESS) unreportedError_ = error;
}

}  // namespace zenlo
