/*
 * Turns a SyncState into the text of zeb.syn and back, and reads and replaces that file. The
 * writer puts a byte count before each stored value, so the parser never searches a value for a
 * delimiter and cards may hold newlines or colons. Parsing runs through one reader whose first
 * failure sticks, and a text is accepted whole or not at all. Writer and parser must change
 * together, since separators and the order of values are matched exactly.
 */
#include "exchange/sync_state.h"

#include <charconv>

#include "core/file_names.h"
#include "platform/files.h"

namespace tellara {
namespace {

constexpr std::string_view kHeader = "TELLARA sync state 1\n";
// zeb.syn holds at most a record and a card of each contact: a card larger
// than a card file may be (see the vdir reader) is never stored.
constexpr std::uint64_t kStateFileLimit = std::uint64_t{256} << 20;

void AppendValue(std::string& out, std::string_view value) {
  out += std::to_string(value.size());
  out += ':';
  out += value;
}

// Reads the text of zeb.syn from its start on, one piece at a time; any
// piece that is not there makes the whole text unreadable.
class StateReader {
 public:
  explicit StateReader(std::string_view text) : rest_(text) {}

  bool Word(std::string_view word) {
    if (!rest_.starts_with(word)) return Fail();
    rest_.remove_prefix(word.size());
    return ok_;
  }
  // Takes the count, the colon and then that many bytes: from "3:abc\n" it stores "abc" and leaves
  // "\n". A failure leaves `out` as it was.
  bool Value(std::string* out) {
    size_t length = 0;
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), length);
    if (error != std::errc() || end == rest_.data()) return Fail();
    rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
    // The colon test comes first, so size() - 1 cannot wrap below zero; adding 1 to `length`
    // instead could overflow on a huge count.
    if (!rest_.starts_with(':') || rest_.size() - 1 < length) return Fail();
    out->assign(rest_.substr(1, length));
    rest_.remove_prefix(1 + length);
    return ok_;
  }
  bool Number(size_t* out) {
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), *out);
    if (error != std::errc() || end == rest_.data()) return Fail();
    rest_.remove_prefix(static_cast<size_t>(end - rest_.data()));
    return ok_;
  }
  // Whether the text goes on with `word` (nothing is read).
  bool Next(std::string_view word) const { return rest_.starts_with(word); }
  bool AtEnd() const { return ok_ && rest_.empty(); }
  bool Ok() const { return ok_; }

 private:
  // Emptying the rest makes later reads fail too and Next() return false, which ends the parser's
  // loop over contacts.
  bool Fail() {
    ok_ = false;
    rest_ = {};
    return false;
  }
  std::string_view rest_;
  bool ok_ = true;
};

}  // namespace

std::string SyncStateText(const SyncState& state) {
  std::string out(kHeader);
  size_t size = out.size() + state.vdir.size() + 32;
  for (const SyncedContact& c : state.contacts) {
    // Counts two records even when `before` is absent; this is only a reservation, so a wrong
    // guess costs memory or a reallocation, not correctness.
    size += c.uid.size() + c.file.size() + c.card.size() + 2 * kRecordLength + 48;
  }
  out.reserve(size);
  out += "vdir ";
  AppendValue(out, state.vdir);
  out += '\n';
  for (const SyncedContact& c : state.contacts) {
    out += "contact ";
    AppendValue(out, c.uid);
    out += ' ';
    AppendValue(out, c.file);
    out += '\n';
    AppendValue(out, c.record.bytes);
    out += '\n';
    AppendValue(out, c.card);
    out += '\n';
    // An absent `before` becomes "0:", which the parser reads back as an empty string and so as
    // none.
    AppendValue(out, c.before ? std::string_view(c.before->bytes) : std::string_view());
    out += '\n';
  }
  out += "end " + std::to_string(state.contacts.size()) + "\n";
  return out;
}

std::optional<SyncState> ParseSyncState(std::string_view text) {
  StateReader in(text);
  SyncState state;
  in.Word(kHeader) && in.Word("vdir ") && in.Value(&state.vdir) && in.Word("\n");
  while (in.Ok() && in.Next("contact ")) {
    SyncedContact c;
    std::string before;
    in.Word("contact ") && in.Value(&c.uid) && in.Word(" ") && in.Value(&c.file) && in.Word("\n") &&
        in.Value(&c.record.bytes) && in.Word("\n") && in.Value(&c.card) && in.Word("\n") &&
        in.Value(&before) && in.Word("\n");
    // A chain that broke off after the record still gets past this; the failed reader then stops
    // the loop and the closing test rejects the text.
    if (c.record.bytes.size() != static_cast<size_t>(kRecordLength)) return std::nullopt;
    if (!before.empty()) {
      if (before.size() != static_cast<size_t>(kRecordLength)) return std::nullopt;
      c.before = ContactRecord{std::move(before)};
    }
    state.contacts.push_back(std::move(c));
  }
  size_t count = 0;
  // AtEnd() also refuses bytes after the last line.
  if (in.Word("end ") && in.Number(&count) && in.Word("\n") && in.AtEnd() &&
      count == state.contacts.size()) {
    return state;
  }
  return std::nullopt;
}

// An empty state comes back for both a missing and an unreadable file, so the caller has to look
// at `damaged` to tell them apart.
SyncState ReadSyncState(bool* damaged) {
  *damaged = false;
  if (!platform::FileExists(kSyncStateFileName)) return {};
  std::optional<SyncState> state =
      ParseSyncState(platform::ReadWholeFile(kSyncStateFileName, kStateFileLimit));
  if (!state) {
    *damaged = true;
    return {};
  }
  return std::move(*state);
}

void WriteSyncState(const SyncState& state) {
  platform::ReplaceFile(kSyncStateFileName, SyncStateText(state));
}

}  // namespace tellara
