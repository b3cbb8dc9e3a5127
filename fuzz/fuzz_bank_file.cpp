// Bank file reading on arbitrary bytes: never a crash, every kept dump is a
// piece of the input in file order, every kept program passes the program
// file's own check, and the kept dumps written one after another read back
// as the same dumps with nothing refused.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/Bank_File.h"
#include "model/Program_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bank_File bank;
  bank.parse(data, size);

  std::vector<uint8_t> kept;
  std::size_t from = 0;
  for (const Bank_File::Item& item : bank.items()) {
    if (item.bytes.empty() || item.kind == Bank_File::Kind::unknown) std::abort();
    // Each item lies in the input after the previous one.
    bool found = false;
    for (std::size_t at = from; at + item.bytes.size() <= size; ++at)
      if (std::memcmp(data + at, item.bytes.data(), item.bytes.size()) == 0) {
        from = at + item.bytes.size();
        found = true;
        break;
      }
    if (!found) std::abort();
    if (item.kind == Bank_File::Kind::program) {
      int packet_size = 0;
      if (Program_File::check(item.bytes.data(), item.bytes.size(), packet_size) !=
          Program_File::Verdict::ok)
        std::abort();
    }
    kept.insert(kept.end(), item.bytes.begin(), item.bytes.end());
  }
  for (const Bank_File::Reject& r : bank.rejects())
    if (r.offset >= size || r.verdict == Bank_File::Verdict::ok) std::abort();

  Bank_File again;
  again.parse(kept.data(), kept.size());
  if (!again.rejects().empty() || again.items().size() != bank.items().size()) std::abort();
  for (std::size_t i = 0; i < bank.items().size(); ++i)
    if (again.items()[i].bytes != bank.items()[i].bytes ||
        again.items()[i].kind != bank.items()[i].kind ||
        again.items()[i].number != bank.items()[i].number)
      std::abort();
  return 0;
}
