// A card patched in some of its fields, whatever the card holds: the patch
// gives one card or nothing (for text that is no single card), and a patch
// it calls exact reads as the new values in the fields changed and as the
// old card in the others. The first byte of the input chooses the fields;
// the rest is the card.
#include <cstdlib>

#include "exchange/card_patch.h"
#include "fuzz_support.h"

using namespace tellara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The day the cards' dates are checked against.
  static platform::HeadlessClock clock;
  platform::current.clock = &clock;
  if (size == 0) return 0;
  const std::string text = fuzzing::Bytes(data + 1, size - 1);
  const VcardFile file = ReadVcards(text);
  // The fields changed, chosen by the bits of the first byte, spread over
  // the record: a name, a date, an address, a phone, an e-mail, a relative,
  // the codes.
  constexpr Field kChoices[] = {Field::lastName,   Field::birthMonth, Field::homeStreet1,
                                Field::homeCity,   Field::homePhone,  Field::workEmailOther,
                                Field::spouseName, Field::codes};
  FieldSet fields;
  ContactRecord record =
      file.cards.size() == 1 ? RecordOfCard(file.cards.front()) : ContactRecord();
  for (size_t bit = 0; bit < 8; ++bit) {
    if ((data[0] >> bit & 1) == 0) continue;
    const Field f = kChoices[bit];
    fields.set(static_cast<size_t>(FieldNumber(f)));
    record.Set(f, f == Field::birthMonth ? "07" : "Fuzz, ;\\ value");
  }
  const PatchedCard patched = PatchCard(text, record, fields, {"fuzz-uid", "20260102T030405Z"});
  if (patched.text.empty()) return 0;
  const VcardFile again = ReadVcards(patched.text);
  if (again.cards.size() != 1) std::abort();
  if (!patched.exact) return 0;
  const ContactRecord before = RecordOfCard(file.cards.front());
  const ContactRecord after = RecordOfCard(again.cards.front());
  const FieldSet changed = WithWholeDates(fields);
  for (int f = 1; f <= kFieldCount; ++f) {
    if (changed.test(static_cast<size_t>(f))) continue;
    if (after.View(FieldAt(f)) != before.View(FieldAt(f))) std::abort();
  }
  return 0;
}
