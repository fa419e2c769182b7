// The library started once with the staged data directory, and Scheme
// helpers that make real grobs from their definitions:
//   (item 'NoteHead '((prop . value) ...))  an Item of that definition,
//     the given properties first, on the test layout;
//   (spanner 'LedgerLineSpanner '(...)), (column RANK),
//   (staff '(...)) a five-line staff symbol (an item) with Y-extent (-2 . 2),
//   (on staff grob) puts GROB on STAFF (its staff symbol and Y parent),
//   (in column grob) makes COLUMN the X parent of GROB,
//   (link grob sym grobs) appends GROBS to the grob array SYM of GROB,
//   (dot-column-add-head! column head) files a dotted head,
//   (pieces spanner count) COUNT copies listed as its broken pieces,
//   (prebroken item) its two copies at a line break (end . start).
#ifndef HEADS_FIXTURE_HH
#define HEADS_FIXTURE_HH

#include "music-test.hh"

#include <string>

void start_heads ();

// Each case's value and log, after start-up.
struct Heads_case
{
  std::string expr;
  std::string expected;
  std::string log = "";
};
void check_heads (std::vector<Heads_case> const &cases);

#endif // HEADS_FIXTURE_HH
