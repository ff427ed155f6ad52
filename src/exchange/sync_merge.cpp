#include "exchange/sync_merge.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/text.h"
#include "exchange/card_patch.h"
#include "exchange/imported_contact.h"
#include "exchange/vcard.h"
#include "exchange/vcard_contacts.h"
#include "exchange/vcard_mapping.h"

namespace tellara {
namespace {

constexpr size_t kFilesNamed = 10;  // the files a report line names before it says "and n more"

// A unit of the field-by-field merge: one field, or the three of a date.
struct Unit {
  std::vector<Field> fields;
  std::string name;
  int date = -1;  // the index in kRecordDates, or -1
};

std::vector<Unit> MergeUnits() {
  std::vector<Unit> units;
  for (int f = 1; f <= kFieldCount; ++f) {
    if (IsDatePart(f)) continue;
    units.push_back({{FieldAt(f)}, FieldName(FieldAt(f)), -1});
  }
  for (size_t d = 0; d < kRecordDates.size(); ++d) {
    const DateFields& date = kRecordDates[d];
    units.push_back({{date.month, date.day, date.year}, kDateNames[d], static_cast<int>(d)});
  }
  return units;
}

const std::vector<Unit>& Units() {
  static const std::vector<Unit> units = MergeUnits();
  return units;
}

bool SameUnit(const Unit& u, const ContactRecord& a, const ContactRecord& b) {
  return std::all_of(u.fields.begin(), u.fields.end(),
                     [&](Field f) { return a.View(f) == b.View(f); });
}

void CopyUnit(const Unit& u, const ContactRecord& from, ContactRecord& to) {
  for (Field f : u.fields) to.Set(f, from.View(f));
}

void AddUnit(const Unit& u, FieldSet& set) {
  for (Field f : u.fields) set.set(static_cast<size_t>(FieldNumber(f)));
}

// A unit's value as the conflict list shows it: a date as mm-dd-yyyy.
std::string UnitText(const Unit& u, const ContactRecord& r) {
  std::string text;
  if (u.date < 0) {
    text = r.Get(u.fields.front());
  } else if (DatePresent(r.View(u.fields[0]))) {
    text = r.Get(u.fields[0]) + "-" + r.Get(u.fields[1]);
    if (!r.Get(u.fields[2]).empty()) text += "-" + r.Get(u.fields[2]);
  }
  return "\"" + PrintableRecordText(text) + "\"";
}

// "Lee, Ann", in UTF-8.
std::string NameOf(const ContactRecord& r) {
  const std::string last = r.Get(Field::lastName);
  const std::string first = r.Get(Field::firstMiddle);
  if (last.empty() && first.empty()) return "(no name)";
  return PrintableRecordText(first.empty() ? last : last.empty() ? first : last + ", " + first);
}

// The name of a relative a record gives only because it has a date for a
// person without one ("{Spouse}", "{Other 1}").
bool IsPlaceholder(const Unit& u, const ContactRecord& r) {
  if (u.date >= 0) return false;
  for (const auto& who : vcard_map::kRelatives) {
    if (u.fields.front() == who.name) return r.View(who.name) == who.placeholder;
  }
  return false;
}

// How a unit of a card stands against the last sync.
enum class CardUnit {
  same,     // it reads as it did then
  changed,  // the other side changed it
  unseen,   // it reads as before TELLARA's write then: the other side has not seen that write
  // TELLARA wrote it, and the other side changed it without having seen that
  // write: changed on both sides.
  changedUnseen,
};

// A card against the last sync. When TELLARA wrote the card then, the card
// may since have been put back as the other side had it before that write
// (vdirsyncer's "b wins" of a card it had not sent yet): then some field of
// TELLARA's write reads as before it.
class CardSince {
 public:
  CardSince(const ContactRecord& there, const std::optional<ContactRecord>& base,
            const std::optional<ContactRecord>& before)
      : there_(there), base_(base), before_(base ? before : std::nullopt) {
    putBack_ = before_ && std::any_of(Units().begin(), Units().end(), [&](const Unit& u) {
                 return Written(u) && SameUnit(u, there_, *before_);
               });
  }
  CardUnit Of(const Unit& u) const {
    if (base_ && SameUnit(u, there_, *base_)) return CardUnit::same;
    if (!putBack_ || !Written(u)) return CardUnit::changed;
    return SameUnit(u, there_, *before_) ? CardUnit::unseen : CardUnit::changedUnseen;
  }
  // Whether the other side changed anything.
  bool Changed() const {
    if (base_ && there_ == *base_) return false;
    return std::any_of(Units().begin(), Units().end(), [&](const Unit& u) {
      return Of(u) != CardUnit::same && Of(u) != CardUnit::unseen;
    });
  }

 private:
  bool Written(const Unit& u) const { return !SameUnit(u, *before_, *base_); }
  const ContactRecord& there_;
  const std::optional<ContactRecord>& base_;
  std::optional<ContactRecord> before_;
  bool putBack_ = false;
};

// The record of a card's text, read as the card of a remote file is.
std::optional<ContactRecord> RecordOfText(const std::string& text) {
  const VcardFile file = ReadVcards(text);
  if (file.cards.size() != 1) return std::nullopt;
  return RecordOfCard(file.cards.front());
}

bool Blank(const ContactRecord& r) {
  return r.bytes.find_first_not_of(' ') == std::string::npos;
}

// Lines that name files: "what: a.vcf, b.vcf and 3 more".
std::string FilesLine(const std::string& what, const std::vector<std::string>& files) {
  std::string line = what + ": ";
  for (size_t i = 0; i < files.size() && i < kFilesNamed; ++i) {
    line += (i > 0 ? ", " : "") + files[i];
  }
  if (files.size() > kFilesNamed)
    line += " and " + std::to_string(files.size() - kFilesNamed) + " more";
  return line;
}

class Planner {
 public:
  Planner(const std::vector<LocalContact>& local, const SyncState& state,
          const std::vector<RemoteCard>& remote, const SyncSettings& settings)
      : local_(local), state_(state), remote_(remote), settings_(settings) {}

  SyncPlan Plan();

 private:
  void IndexCards();
  void MatchEntriesToCards();
  void MatchEntriesToRecords();
  void PairNewRecordsWithNewCards();
  void Settle(size_t entry);
  void Merge(const std::optional<ContactRecord>& base, const std::optional<ContactRecord>& cardBase,
             const std::optional<ContactRecord>& before, size_t li, size_t ci,
             const std::string& uid, const std::string& file);
  void AddFromCards();
  void WriteNewCards();
  std::string FreshUid();
  // The record as stored from TELLARA's own card of it, worked out once.
  const ContactRecord& Stored(size_t li);

  const std::vector<LocalContact>& local_;
  const SyncState& state_;
  const std::vector<RemoteCard>& remote_;
  const SyncSettings& settings_;
  SyncPlan plan_;

  std::vector<std::optional<LocalContact>> out_;  // the records of zeb.dat, in place
  std::vector<LocalContact> added_;               // records added after them
  std::vector<std::optional<size_t>> entryCard_, entryRecord_;
  std::vector<bool> cardTaken_, recordTaken_, cardLeftAlone_;
  std::unordered_map<std::string, size_t> cardByUid_, cardByFile_;
  std::unordered_set<std::string> usedUids_;
  std::vector<size_t> comingBack_;  // entries deleted here whose card changed there
  std::vector<std::optional<ContactRecord>> stored_;
  std::vector<std::string> noUid_;
  std::vector<std::string> ignored_;  // cards of no contact TELLARA keeps
};

void Planner::IndexCards() {
  cardTaken_.assign(remote_.size(), false);
  cardLeftAlone_.assign(remote_.size(), false);
  for (size_t i = 0; i < remote_.size(); ++i) {
    const RemoteCard& card = remote_[i];
    cardByFile_[card.file] = i;
    if (!card.problem.empty()) {
      cardLeftAlone_[i] = true;
      plan_.problems.push_back(card.file + ": " + card.problem + "; left alone");
    } else if (!card.ignored.empty()) {
      cardLeftAlone_[i] = true;
      ignored_.push_back(card.file);
    } else if (!card.uid.empty()) {
      const auto [at, isNew] = cardByUid_.emplace(card.uid, i);
      usedUids_.insert(card.uid);
      if (!isNew) {
        cardLeftAlone_[i] = true;
        plan_.problems.push_back(card.file + " has the UID of " + remote_[at->second].file +
                                 "; left alone");
      }
    }
  }
}

void Planner::MatchEntriesToCards() {
  entryCard_.assign(state_.contacts.size(), std::nullopt);
  for (size_t e = 0; e < state_.contacts.size(); ++e) {
    const SyncedContact& c = state_.contacts[e];
    usedUids_.insert(c.uid);
    std::optional<size_t> card;
    if (const auto byUid = cardByUid_.find(c.uid); !c.uid.empty() && byUid != cardByUid_.end()) {
      card = byUid->second;
    } else if (const auto byFile = cardByFile_.find(c.file); byFile != cardByFile_.end()) {
      // Its file, when that holds no card of another UID: a card without a
      // UID, or one that cannot be read now.
      const RemoteCard& there = remote_[byFile->second];
      if (!there.problem.empty() || there.uid.empty()) card = byFile->second;
    }
    if (card && !cardTaken_[*card]) {
      entryCard_[e] = card;
      cardTaken_[*card] = true;
    }
  }
}

void Planner::MatchEntriesToRecords() {
  const size_t entries = state_.contacts.size();
  entryRecord_.assign(entries, std::nullopt);
  recordTaken_.assign(local_.size(), false);
  const auto pair = [&](size_t e, size_t li) {
    entryRecord_[e] = li;
    recordTaken_[li] = true;
  };
  // By UID.
  std::unordered_map<std::string, size_t> entryByUid;
  for (size_t e = 0; e < entries; ++e) {
    if (!state_.contacts[e].uid.empty()) entryByUid.emplace(state_.contacts[e].uid, e);
  }
  for (size_t li = 0; li < local_.size(); ++li) {
    const auto found = entryByUid.find(local_[li].uid);
    if (local_[li].uid.empty() || found == entryByUid.end() || entryRecord_[found->second])
      continue;
    pair(found->second, li);
  }
  // By content: the record as it was synced.
  std::unordered_multimap<std::string_view, size_t> entryByBytes;
  for (size_t e = 0; e < entries; ++e) {
    if (!entryRecord_[e]) entryByBytes.emplace(state_.contacts[e].record.bytes, e);
  }
  for (size_t li = 0; li < local_.size(); ++li) {
    if (recordTaken_[li]) continue;
    const auto [from, to] = entryByBytes.equal_range(local_[li].record.bytes);
    for (auto it = from; it != to; ++it) {
      if (entryRecord_[it->second]) continue;
      pair(it->second, li);
      break;
    }
  }
  // By name, where one record and one contact of the state have it.
  const auto nameKey = [](const ContactRecord& r) {
    return r.Get(Field::lastName) + '\0' + r.Get(Field::firstMiddle);
  };
  std::unordered_map<std::string, std::pair<int, size_t>> records, synced;  // count, index
  for (size_t li = 0; li < local_.size(); ++li) {
    if (recordTaken_[li]) continue;
    auto& [count, index] = records[nameKey(local_[li].record)];
    ++count;
    index = li;
  }
  for (size_t e = 0; e < entries; ++e) {
    if (entryRecord_[e]) continue;
    auto& [count, index] = synced[nameKey(state_.contacts[e].record)];
    ++count;
    index = e;
  }
  for (const auto& [key, record] : records) {
    const auto found = synced.find(key);
    if (record.first == 1 && found != synced.end() && found->second.first == 1) {
      pair(found->second.second, record.second);
    }
  }
}

const ContactRecord& Planner::Stored(size_t li) {
  if (!stored_[li]) stored_[li] = RecordAsStored(local_[li].record);
  return *stored_[li];
}

void Planner::PairNewRecordsWithNewCards() {
  std::unordered_multimap<std::string_view, size_t> cardByRecord;
  for (size_t ci = 0; ci < remote_.size(); ++ci) {
    if (!cardTaken_[ci] && !cardLeftAlone_[ci])
      cardByRecord.emplace(remote_[ci].Record().bytes, ci);
  }
  const auto take = [&](size_t li, size_t ci) {
    recordTaken_[li] = true;
    cardTaken_[ci] = true;
    Merge(std::nullopt, std::nullopt, std::nullopt, li, ci, remote_[ci].uid, remote_[ci].file);
  };
  const auto free = [&](size_t ci) { return !cardTaken_[ci] && !cardLeftAlone_[ci]; };
  // The record's UID on a card: the same contact, whatever its values.
  for (size_t li = 0; li < local_.size(); ++li) {
    if (recordTaken_[li] || local_[li].uid.empty()) continue;
    const auto found = cardByUid_.find(local_[li].uid);
    if (found != cardByUid_.end() && free(found->second)) take(li, found->second);
  }
  // The same values: as the record is, or as TELLARA stores what it writes of it.
  for (size_t li = 0; li < local_.size(); ++li) {
    if (recordTaken_[li]) continue;
    for (const std::string* bytes : {&local_[li].record.bytes, &Stored(li).bytes}) {
      const auto [from, to] = cardByRecord.equal_range(*bytes);
      const auto it = std::find_if(from, to, [&](const auto& c) { return free(c.second); });
      if (it == to) continue;
      take(li, it->second);
      break;
    }
  }
}

std::string Planner::FreshUid() {
  for (;;) {
    std::string uid = settings_.newUid();
    if (usedUids_.insert(uid).second && !cardByFile_.contains(uid + std::string(kCardFileEnding))) {
      return uid;
    }
  }
}

// One contact on both sides: `base` is its record as last synced and
// `cardBase` what its card read then (both nothing when the two were
// found to be one contact only now), `before` what the card read before
// TELLARA wrote it then, if it did.
void Planner::Merge(const std::optional<ContactRecord>& base,
                    const std::optional<ContactRecord>& cardBase,
                    const std::optional<ContactRecord>& before, size_t li, size_t ci,
                    const std::string& uid, const std::string& file) {
  const ContactRecord& here = local_[li].record;
  const RemoteCard& remote = remote_[ci];
  const ContactRecord& there = remote.Record();
  const CardSince card(there, cardBase, before);
  ContactRecord merged = here;
  FieldSet toCard;
  for (const Unit& u : Units()) {
    const CardUnit since = card.Of(u);
    const bool changedHere = !base || !SameUnit(u, here, *base) || since == CardUnit::changedUnseen;
    const bool changedThere = since == CardUnit::changed || since == CardUnit::changedUnseen;
    if (since == CardUnit::unseen) {
      AddUnit(u, toCard);  // TELLARA's value, once more
    } else if (changedHere && changedThere) {
      // Both, or a pair found only now: compared as TELLARA stores a card's value.
      if (SameUnit(u, here, there) || SameUnit(u, Stored(li), there)) continue;
      if (IsPlaceholder(u, there) && !IsPlaceholder(u, here)) {
        AddUnit(u, toCard);
      } else if (IsPlaceholder(u, here) && !IsPlaceholder(u, there)) {
        CopyUnit(u, there, merged);
      } else {
        AddUnit(u, toCard);
        plan_.conflicts.push_back(
            {NameOf(here), file, u.name, UnitText(u, here), UnitText(u, there)});
      }
    } else if (changedHere) {
      AddUnit(u, toCard);
    } else if (changedThere) {
      CopyUnit(u, there, merged);
    }
  }
  if (merged != here) {
    // A date taken from the card may name a relative the record has no
    // name for.
    ContactRecord filled = merged;
    FillPlaceholders(filled);
    toCard |= DifferingFields(filled, merged) & DifferingFields(filled, there);
    merged = filled;
  }
  std::string uidNow = uid;
  std::string text = remote.text;
  std::optional<ContactRecord> written;  // what the card read before this sync wrote it
  if (toCard.any()) {
    written = there;
    CardStamp stamp{uid.empty() ? FreshUid() : "", settings_.rev};
    const PatchedCard patched = PatchCard(remote.text, merged, toCard, stamp);
    if (!stamp.uid.empty()) uidNow = stamp.uid;
    text = patched.text.empty() ? NewCardText(merged, {uidNow, settings_.rev}) : patched.text;
    plan_.writes.push_back({file, text, ""});
    ++plan_.cardsChanged;
  } else if (uid.empty()) {
    noUid_.push_back(file);
  }
  if (merged != here) ++plan_.changedHere;
  out_[li] = LocalContact{merged, uidNow};
  plan_.state.contacts.push_back({uidNow, file, merged, text, written});
}

void Planner::Settle(size_t e) {
  const SyncedContact& synced = state_.contacts[e];
  const std::optional<size_t> li = entryRecord_[e];
  const std::optional<size_t> ci = entryCard_[e];
  if (ci && !remote_[*ci].problem.empty()) {
    // Its card cannot be read now: both sides stay as they are until it can.
    if (li) out_[*li] = LocalContact{local_[*li].record, synced.uid};
    plan_.state.contacts.push_back(synced);
    return;
  }
  if (!li && !ci) return;  // gone from both sides
  const RemoteCard* card = ci ? &remote_[*ci] : nullptr;
  // A card as the last sync left it, byte for byte, is not read unless the
  // record changed.
  const bool cardAsItWas = card && card->text == synced.card;
  const ContactRecord* here = li ? &local_[*li].record : nullptr;
  if (cardAsItWas && (!here || *here == synced.record)) {
    if (!here) {  // deleted here
      plan_.deletes.push_back(card->file);
      ++plan_.cardsRemoved;
      return;
    }
    // In step, and as it was: what TELLARA wrote may still be on its way.
    out_[*li] = LocalContact{*here, synced.uid};
    plan_.state.contacts.push_back(synced);
    if (card->uid.empty()) noUid_.push_back(card->file);
    return;
  }
  // What the card read at the last sync.
  std::optional<ContactRecord> cardBase;
  if (card) cardBase = cardAsItWas ? card->Record() : RecordOfText(synced.card);
  const bool changedThere = card && CardSince(card->Record(), cardBase, synced.before).Changed();
  if (!here) {  // deleted here
    if (changedThere) {
      comingBack_.push_back(e);
    } else {
      plan_.deletes.push_back(card->file);
      ++plan_.cardsRemoved;
    }
    return;
  }
  if (!card) {  // deleted there
    if (*here == synced.record) {
      ++plan_.removedHere;
      return;
    }
    // Changed here: the card comes back with the change, and with what
    // else it held.
    const std::string uid = synced.uid.empty() ? FreshUid() : synced.uid;
    const PatchedCard patched =
        PatchCard(synced.card, *here, DifferingFields(*here, synced.record), {uid, settings_.rev});
    const std::string text =
        patched.text.empty() ? NewCardText(*here, {uid, settings_.rev}) : patched.text;
    plan_.writes.push_back({synced.file, text, ""});
    ++plan_.cardsAdded;
    out_[*li] = LocalContact{*here, uid};
    plan_.state.contacts.push_back({uid, synced.file, *here, text, std::nullopt});
    return;
  }
  if (*here == synced.record && !changedThere && card->Record() == *cardBase) {
    // In step: only the card's bytes differ (line ends, order), so the
    // other side has it.
    out_[*li] = LocalContact{*here, synced.uid};
    plan_.state.contacts.push_back({synced.uid, synced.file, *here, card->text, std::nullopt});
    if (card->uid.empty()) noUid_.push_back(card->file);
    return;
  }
  Merge(synced.record, cardBase, synced.before, *li, *ci, synced.uid, card->file);
}

void Planner::AddFromCards() {
  size_t live = static_cast<size_t>(
      std::count_if(out_.begin(), out_.end(), [](const auto& r) { return r.has_value(); }));
  std::vector<std::string> notFitting;
  const auto add = [&](const RemoteCard& card) {
    if (live >= static_cast<size_t>(settings_.capacity)) {
      notFitting.push_back(card.file);
      return;
    }
    ++live;
    added_.push_back({card.Record(), card.uid});
    plan_.state.contacts.push_back({card.uid, card.file, card.Record(), card.text, std::nullopt});
    ++plan_.addedHere;
    if (card.uid.empty()) noUid_.push_back(card.file);
  };
  for (size_t e : comingBack_) add(remote_[*entryCard_[e]]);
  for (size_t ci = 0; ci < remote_.size(); ++ci) {
    if (!cardTaken_[ci] && !cardLeftAlone_[ci]) add(remote_[ci]);
  }
  if (!notFitting.empty()) {
    plan_.problems.push_back(FilesLine(
        std::to_string(notFitting.size()) + (notFitting.size() == 1 ? " card does" : " cards do") +
            " not fit in zeb.dat (it holds " + std::to_string(settings_.capacity) +
            " contacts at most) and " + (notFitting.size() == 1 ? "stays" : "stay") +
            " in the vdir untouched",
        notFitting));
  }
}

void Planner::WriteNewCards() {
  for (size_t li = 0; li < local_.size(); ++li) {
    if (recordTaken_[li]) continue;
    const LocalContact& contact = local_[li];
    std::string uid = contact.uid;
    if (uid.empty() || !usedUids_.insert(uid).second ||
        cardByFile_.contains(uid + std::string(kCardFileEnding))) {
      uid = FreshUid();
    }
    const std::string file = uid + std::string(kCardFileEnding);
    const std::string text = NewCardText(contact.record, {uid, settings_.rev});
    plan_.writes.push_back({file, text, ""});
    ++plan_.cardsAdded;
    out_[li] = LocalContact{contact.record, uid};
    plan_.state.contacts.push_back({uid, file, contact.record, text, std::nullopt});
  }
}

SyncPlan Planner::Plan() {
  plan_.state.vdir = settings_.vdir;
  const size_t synced = state_.contacts.size();
  if (synced > 0 && remote_.empty()) {
    plan_.refusal = "the vdir holds no card, but " + std::to_string(synced) +
                    (synced == 1 ? " contact was" : " contacts were") +
                    " synced with it: TELLARA removes no contact for a folder "
                    "that is empty (is it the right one, and fully downloaded?); to sync with "
                    "it as a new folder, delete zeb.syn";
    return plan_;
  }
  if (synced > 0 && local_.empty()) {
    plan_.refusal = "zeb.dat holds no contact, but " + std::to_string(synced) +
                    (synced == 1 ? " was" : " were") +
                    " synced with the vdir: TELLARA removes no card for an empty zeb.dat "
                    "(is it the right one?); to sync it as a new address book, delete zeb.syn";
    return plan_;
  }
  out_.assign(local_.size(), std::nullopt);
  stored_.assign(local_.size(), std::nullopt);
  IndexCards();
  MatchEntriesToCards();
  MatchEntriesToRecords();
  for (size_t e = 0; e < synced; ++e) Settle(e);
  PairNewRecordsWithNewCards();
  WriteNewCards();
  AddFromCards();
  if (!ignored_.empty()) {
    plan_.notes.push_back(FilesLine(
        std::to_string(ignored_.size()) + (ignored_.size() == 1 ? " card holds" : " cards hold") +
            " no contact TELLARA keeps (a group, or nothing in a field of TELLARA's) and " +
            (ignored_.size() == 1 ? "is" : "are") + " left alone",
        ignored_));
  }
  if (!noUid_.empty()) {
    plan_.notes.push_back(FilesLine(
        std::to_string(noUid_.size()) + (noUid_.size() == 1 ? " card has" : " cards have") +
            " no UID, which a CardDAV server refuses; TELLARA gives a card one when it "
            "writes it",
        noUid_));
  }
  for (size_t li = 0; li < local_.size(); ++li) {
    if (out_[li]) plan_.local.push_back(std::move(*out_[li]));
  }
  for (LocalContact& contact : added_) plan_.local.push_back(std::move(contact));
  plan_.localChanged = plan_.local.size() != local_.size() ||
                       !std::equal(local_.begin(), local_.end(), plan_.local.begin(),
                                   [](const LocalContact& a, const LocalContact& b) {
                                     return a.record == b.record;
                                   });
  plan_.uidsChanged =
      plan_.localChanged ||
      !std::equal(local_.begin(), local_.end(), plan_.local.begin(),
                  [](const LocalContact& a, const LocalContact& b) { return a.uid == b.uid; });
  plan_.stateChanged = !(plan_.state == state_);
  return plan_;
}

}  // namespace

RemoteCard ReadRemoteCard(const CardFile& file) {
  RemoteCard card{file.name, file.text, "", std::nullopt, file.problem, ""};
  if (!card.problem.empty()) return card;
  VcardFile read = ReadVcards(file.text);
  if (read.cards.size() != 1) {
    card.problem = !read.cards.empty() ? "holds " + std::to_string(read.cards.size()) +
                                             " cards, where a vdir has one a file"
                   : read.outside.empty() ? "holds no card"
                                          : read.outside.front();
    return card;
  }
  for (const VcardProperty& p : read.cards.front().properties) {
    if (p.name == "UID") {
      card.uid = Trim(VcardText(p.value));
      break;
    }
  }
  ImportedContact contact = ContactFromVcard(std::move(read.cards.front()));
  card.record = std::move(contact.record);
  if (!contact.leftOut.empty()) {
    card.ignored = contact.leftOut;
  } else if (Blank(*card.record)) {
    card.ignored = "holds nothing TELLARA keeps";
  }
  return card;
}

RemoteCard UnchangedRemoteCard(const CardFile& file, const std::string& uid) {
  return {file.name, file.text, uid, std::nullopt, "", ""};
}

const ContactRecord& RemoteCard::Record() const {
  if (!record) record = RecordOfText(text).value_or(ContactRecord());
  return *record;
}

SyncPlan PlanSync(const std::vector<LocalContact>& local, const SyncState& state,
                  const std::vector<RemoteCard>& remote, const SyncSettings& settings) {
  return Planner(local, state, remote, settings).Plan();
}

}  // namespace tellara
