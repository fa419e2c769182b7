#include "engraver-recorder.hh"
#include "gregorian-ligature.hh"
#include "grob.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
// A chant voice on an ordinary staff; the messages locate the first
// prefix command of their note, column 36 for the first note.
std::string const voice = "\\new Staff \\new VaticanaVoice ";
char const *const names = "NoteHead";
char const *const sets = "(NoteHead prefix-set context-info)";

void
check (std::vector<Engraver_case> const &cases)
{
  std::vector<std::string> sources;
  for (Engraver_case const &c : cases)
    sources.push_back (voice + c.source);
  std::vector<Engraver_case> full;
  for (size_t i = 0; i < cases.size (); i++)
    full.push_back ({cases[i].shown, sources[i].c_str (), cases[i].expected});
  check_engravers (full, names, true);
}
} // namespace

// Prefix bits: virga 1, stropha 2, inclinatum 4, auctum 8, descendens 16,
// ascendens 32, oriscus 64, quilisma 128, deminutum 256, cavum 512,
// linea 1024, pes_or_flexa 2048.
TEST (Gregorian_ligature_engraver, prefix_rules)
{
  check ({
    // 1: descendens drops ascendens.
    {sets, "{ \\[ \\descendens \\ascendens a \\] }",
     "source:1:36: warning: ascendens ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=16 context-info=0\n"},
    // 2: auctum drops deminutum.
    {sets, "{ \\[ \\auctum \\deminutum a \\] }",
     "source:1:36: warning: deminutum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=8 context-info=0\n"},
    // 3: virga keeps only a pes mark; the warnings in bit order.
    {sets, "{ \\[ \\virga \\stropha \\cavum a \\] }",
     "source:1:36: warning: stropha ignored\n"
     "source:1:36: warning: cavum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=1 context-info=0\n"},
    {sets, "{ \\[ g \\pes \\virga a \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=1\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2049 context-info=2\n"},
    // 4, 5: quilisma and oriscus likewise.
    {sets, "{ \\[ \\quilisma \\linea a \\] }",
     "source:1:36: warning: linea ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=128 context-info=0\n"},
    {sets, "{ \\[ \\oriscus \\cavum a \\] }",
     "source:1:36: warning: cavum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=64 context-info=0\n"},
    // 6: stropha keeps auctum only.
    {sets, "{ \\[ \\stropha \\inclinatum \\auctum a \\] }",
     "source:1:36: warning: inclinatum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=10 context-info=0\n"},
    // 7: inclinatum keeps auctum and deminutum, and rule 8 stays out.
    {sets, "{ \\[ \\inclinatum \\cavum a \\] }",
     "source:1:36: warning: cavum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=4 context-info=0\n"},
    {sets, "{ \\[ \\inclinatum \\deminutum a \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=260 context-info=0\n"},
    // 8: deminutum implies pes_or_flexa; on a first head that mark is
    // warned about too.
    {sets, "{ \\[ \\deminutum a \\] }",
     "source:1:36: warning: implied pes_or_flexa added\n"
     "source:1:36: warning: cannot apply `\\~' on first head of ligature\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=2304 context-info=0\n"},
    {sets, "{ \\[ a \\deminutum \\cavum g \\] }",
     "source:1:38: warning: cavum ignored\n"
     "source:1:38: warning: implied pes_or_flexa added\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=4\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2304 context-info=264\n"},
    // 9: cavum and linea go together and drop the rest.
    {sets, "{ \\[ \\cavum \\linea a \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=1536 context-info=0\n"},
    {sets, "{ \\[ \\cavum \\auctum a \\] }",
     "source:1:36: warning: auctum ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=512 context-info=0\n"},
    // linea with virga goes by rule 3.
    {sets, "{ \\[ \\virga \\linea a \\] }",
     "source:1:36: warning: linea ignored\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=1 context-info=0\n"},
    // Only #t counts: a tweak of another type is refused.
    {sets, "{ \\[ \\tweak virga #1 a \\] }",
     "source:1:36: warning: type check for `virga' failed; value `1' must be"
     " of type `boolean'\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=0\n"},
  });
}

// The voice's Vaticana engraver adds 256 to a stacked head.
TEST (Gregorian_ligature_engraver, context_info)
{
  check ({
    // Rising three heads: bottom, top and bottom, top.
    {sets, "{ \\[ g \\pes a \\pes b \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=1\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=3\n"
     "1/2 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=258\n"},
    // Falling: a flexa.
    {sets, "{ \\[ b \\flexa a \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=4\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=8\n"},
    // A lone marked head, and a mark between equal pitches: no bits, the
    // mark kept.
    {sets, "{ \\[ \\pes a \\] }",
     "source:1:36: warning: cannot apply `\\~' on first head of ligature\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=0\n"},
    {sets, "{ \\[ a \\~ a \\] }",
     "source:1:38: warning: cannot apply `\\~' on heads with identical pitch\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=0\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=0\n"},
    // The head after a deminutum, marked or not.
    {sets, "{ \\[ a \\flexa \\deminutum g a \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=4\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2304 context-info=264\n"
     "1/2 NoteHead note-event VaticanaVoice prefix-set=0 context-info=32\n"},
    // (Its flexa figure cannot show the deminutum.)
    {sets, "{ \\[ a \\flexa \\deminutum g \\pes a \\] }",
     "source:1:38: warning: ignored prefix(es) `deminutum' of this head"
     " according to restrictions of the selected ligature style\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=0 context-info=4\n"
     "1/4 NoteHead note-event VaticanaVoice prefix-set=2304 context-info=265\n"
     "1/2 NoteHead note-event VaticanaVoice prefix-set=2048 context-info=34\n"},
    // A prefix on a chord marks each of its notes.
    {sets, "{ \\[ \\virga <a c'> \\] }",
     "0 NoteHead note-event VaticanaVoice prefix-set=1 context-info=0\n"
     "0 NoteHead note-event VaticanaVoice prefix-set=1 context-info=0\n"},
  });
}

TEST (Gregorian_ligature, prefixes_to_str)
{
  start_heads ();
  for (auto const &[set, text] :
       std::vector<std::pair<int, std::string>>{
         {9, "virga, auctum"}, {2048, ""}, {2048 + 1536, "cavum, linea"},
         {0, ""}})
    {
      Grob *g = unsmob<Grob> (scm_c_eval_string (
        ("(item 'NoteHead '((prefix-set . " + std::to_string (set) + ")))")
          .c_str ()));
      ASSERT_TRUE (g);
      EXPECT_EQ (Gregorian_ligature::prefixes_to_str (g), text) << set;
    }
}
