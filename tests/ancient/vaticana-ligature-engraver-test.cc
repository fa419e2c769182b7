#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
std::string const voice = "\\new Staff \\new VaticanaVoice ";
char const *const names = "NoteHead";
// x: the head's place right of the column it is drawn in.
char const *const x_watch
  = "#(define base-shown-value shown-value)"
    " #(define (shown-value g p) (if (eq? p 'x)"
    " (let ((c (column-of g)))"
    " (/ (round (* 1000 (vo:grob-relative-coordinate g c 0))) 1000))"
    " (base-shown-value g p)))\n";

void
check (std::vector<Engraver_case> const &cases)
{
  std::vector<std::string> sources;
  for (Engraver_case const &c : cases)
    sources.push_back (x_watch + voice + c.source);
  std::vector<Engraver_case> full;
  for (size_t i = 0; i < cases.size (); i++)
    full.push_back ({cases[i].shown, sources[i].c_str (), cases[i].expected});
  check_engravers (full, names, true);
}
} // namespace

TEST (Vaticana_ligature_engraver, glyphs)
{
  char const *const shown = "(NoteHead glyph-name add-stem add-cauda)";
  check ({
    // 1: virga, with a stem.
    {shown, "{ \\[ \\virga a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum add-stem=#t add-cauda=-\n"},
    // 2.
    {shown, "{ \\[ \\quilisma a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.quilisma add-stem=- add-cauda=-\n"},
    // 3.
    {shown, "{ \\[ \\oriscus a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.oriscus add-stem=- add-cauda=-\n"},
    // 4.
    {shown, "{ \\[ \\stropha \\auctum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.stropha.aucta add-stem=- add-cauda=-\n"},
    // 5.
    {shown, "{ \\[ \\stropha a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.stropha add-stem=- add-cauda=-\n"},
    // 6.
    {shown, "{ \\[ \\inclinatum \\auctum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.incl.auctum add-stem=- add-cauda=-\n"},
    // 7.
    {shown, "{ \\[ \\inclinatum \\deminutum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.incl.parvum add-stem=- add-cauda=-\n"},
    // 8.
    {shown, "{ \\[ \\inclinatum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.inclinatum add-stem=- add-cauda=-\n"},
    // 9: a deminutum first.
    {shown, "{ \\[ \\deminutum a \\] }",
     "source:2:36: warning: implied pes_or_flexa added\n"
     "source:2:36: warning: cannot apply `\\~' on first head of ligature\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.plica add-stem=- add-cauda=-\n"},
    // 10: rising to a deminutum, by a second and a third: an epiphonus.
    {shown, "{ \\[ g \\pes \\deminutum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.vepiphonus add-stem=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vplica add-stem=- add-cauda=-\n"},
    {shown, "{ \\[ g \\pes \\deminutum b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.epiphonus add-stem=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.plica add-stem=- add-cauda=-\n"},
    // after the second head of a flexa the previous glyph stays.
    {shown, "{ \\[ b \\flexa a \\pes \\deminutum b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=flexa add-stem=- add-cauda=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name= add-stem=- add-cauda=-\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.vplica add-stem=- add-cauda=-\n"},
    // 12: falling to a deminutum: a cephalicus, its cauda taken away.
    {shown, "{ \\[ a \\flexa \\deminutum g \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.cephalicus add-stem=- add-cauda=#f\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.vplica add-stem=- add-cauda=-\n"},
    {shown, "{ \\[ b \\flexa \\deminutum g \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.cephalicus add-stem=- add-cauda=#f\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.plica add-stem=- add-cauda=-\n"},
    // inside a neume.
    {shown, "{ \\[ g \\pes a \\flexa \\deminutum g \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum add-stem=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.inner.cephalicus add-stem=- add-cauda=#f\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.vplica add-stem=- add-cauda=-\n"},
    // after the second head of a flexa: kept, with its cauda.
    {shown, "{ \\[ b \\flexa a \\flexa \\deminutum g \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum add-stem=- add-cauda=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum add-stem=- add-cauda=#t\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.vplica add-stem=- add-cauda=-\n"},
    // 13.
    {shown, "{ \\[ \\cavum \\linea a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.linea.punctum.cavum add-stem=- add-cauda=-\n"},
    // 14.
    {shown, "{ \\[ \\cavum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum.cavum add-stem=- add-cauda=-\n"},
    // 15.
    {shown, "{ \\[ \\linea a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.linea.punctum add-stem=- add-cauda=-\n"},
    // 16.
    {shown, "{ \\[ \\auctum \\ascendens a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.auct.asc add-stem=- add-cauda=-\n"},
    // 17.
    {shown, "{ \\[ \\auctum a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=solesmes.auct.desc add-stem=- add-cauda=-\n"},
    // 18: the upper head of a pes, by a second and by a third.
    {shown, "{ \\[ a \\pes b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.vlpes add-stem=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes add-stem=- add-cauda=-\n"},
    {shown, "{ \\[ a \\pes c' \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.lpes add-stem=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.upes add-stem=- add-cauda=-\n"},
    // 19.
    {shown, "{ \\[ a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum add-stem=- add-cauda=-\n"},
  });
}

TEST (Vaticana_ligature_engraver, stacking_and_flexa)
{
  char const *const shown
    = "(NoteHead glyph-name context-info flexa-height flexa-width add-cauda)";
  check ({
    // A pes whose upper head has its own shape is not stacked: both
    // heads keep their glyphs.
    {shown, "{ \\[ a \\pes \\auctum b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum context-info=1 flexa-height=- flexa-width=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=solesmes.auct.desc context-info=2 flexa-height=- flexa-width=- add-cauda=-\n"},
    // A deminutum ending a flexa is stacked.
    {shown, "{ \\[ a \\flexa \\deminutum g \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.cephalicus context-info=4 flexa-height=- flexa-width=- add-cauda=#f\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.reverse.vplica context-info=264 flexa-height=- flexa-width=- add-cauda=-\n"},
    // High, low, high: the first two heads one flexa band.
    {shown, "{ \\[ b \\flexa g \\pes a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=flexa context-info=4 flexa-height=-2 flexa-width=2.0 add-cauda=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name= context-info=9 flexa-height=- flexa-width=2.0 add-cauda=-\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes context-info=258 flexa-height=- flexa-width=- add-cauda=-\n"},
    // A band starting on a pes's upper head takes no cauda.
    {shown, "{ \\[ g \\pes b \\flexa a \\pes b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum context-info=1 flexa-height=- flexa-width=- add-cauda=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=flexa context-info=6 flexa-height=-1 flexa-width=2.0 add-cauda=#f\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name= context-info=9 flexa-height=- flexa-width=2.0 add-cauda=-\n"
     "3/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes context-info=258 flexa-height=- flexa-width=- add-cauda=-\n"},
  });
}

TEST (Vaticana_ligature_engraver, alignment)
{
  char const *const shown = "(NoteHead glyph-name x x-offset add-join)";
  check ({
    // One head: the extra space of 4 joins (0.1 each) before it.
    {shown, "{ \\[ a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4 x-offset=0.0 add-join=-\n"},
    // A pes: the upper head advances nothing and is drawn shifted by the
    // join less its width (0.64), so that both end together.
    {shown, "{ \\[ a \\pes b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.vlpes x=0.4 x-offset=0.0 add-join=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes x=0.94 x-offset=-0.5399999999999999 add-join=-\n"},
    // A clivis: the second head overlaps the first by the join.
    {shown, "{ \\[ b \\flexa a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4 x-offset=0.0 add-join=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.94 x-offset=0.0 add-join=-\n"},
    // Extra space after a virga, and before an equal pitch.
    {shown, "{ \\[ \\virga a b b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4 x-offset=0.0 add-join=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=1.44 x-offset=0.0 add-join=-\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=2.48 x-offset=0.0 add-join=-\n"},
    // Before an inclinatum, not between two; a flexa band takes half its
    // width for each of its heads.
    {shown, "{ \\[ a \\inclinatum g \\inclinatum f \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4 x-offset=0.0 add-join=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.inclinatum x=1.44 x-offset=0.0 add-join=-\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.inclinatum x=2.04 x-offset=0.0 add-join=-\n"},
    {shown, "{ \\[ b \\flexa g \\pes a \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=flexa x=0.4 x-offset=0.0 add-join=-\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name= x=1.4 x-offset=0.0 add-join=#t\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes x=2.3 x-offset=-0.5399999999999999 add-join=-\n"},
    // A thicker ligature: joins and extra space grow with it.
    {shown, "{ \\override VaticanaLigature.thickness = #2 \\[ a \\pes b \\] }",
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.vlpes x=0.8 x-offset=0.0 add-join=#t\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes x=1.24 x-offset=-0.4399999999999999 add-join=-\n"},
  });
}

TEST (Vaticana_ligature_engraver, faults)
{
  char const *const shown = "(NoteHead glyph-name x)";
  check ({
    // A head killed once collected has no step to the next.
    {shown, "\\with { \\consists #`((acknowledgers . ((note-head-interface"
            " . ,(lambda (e g s) (if (eq? #t (vo:grob-property g 'cavum))"
            " (vo:grob-suicide! g))))))) } { \\[ a \\cavum b c' \\] }",
     "programming error: Vaticana_ligature: delta-position undefined -> ignoring grob\n"
     "programming error: Vaticana_ligature: undefined glyph-name -> ignoring grob\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4\n"
     "1/2 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=1.04\n"
     "level 1\n"},
    // With the first head gone, the second has no head to join.
    {shown, "\\with { \\consists #`((acknowledgers . ((note-head-interface"
            " . ,(lambda (e g s) (if (eq? #t (vo:grob-property g 'cavum))"
            " (vo:grob-suicide! g))))))) } { \\[ \\cavum a \\flexa g \\] }",
     "programming error: Vaticana_ligature: delta-position undefined -> ignoring grob\n"
     "programming error: Vaticana_ligature: undefined glyph-name -> ignoring grob\n"
     "source:2:194: programming error: Vaticana ligature: add-join: missing"
     " previous primitive\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4\n"
     "level 1\n"},
    // A deminutum at its predecessor's pitch: still drawn.
    {shown, "{ \\[ a \\flexa \\deminutum a \\] }",
     "source:2:38: warning: cannot apply `\\~' on heads with identical pitch\n"
     "source:2:38: programming error: Vaticana_ligature: deminutum head must"
     " have different pitch -> ignoring grob\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=1.44\n"
     "level 1\n"},
    // Dotted heads followed by an undotted one; two at one pitch.
    {shown, "{ \\[ a4. g4 \\] }",
     "source:2:40: warning: This ligature has a dotted head followed by a"
     " non-dotted head.  The ligature should be split after the last dotted"
     " head before this head.\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4\n"
     "3/8 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=1.04\n"},
    {shown, "{ \\[ a4. \\flexa g4. \\pes a4. \\] }",
     "source:2:51: warning: Ambiguous use of dots in ligature: there are"
     " multiple dotted notes with the same pitch.  The ligature should be"
     " split.\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=flexa x=0.4\n"
     "3/8 NoteHead note-event VaticanaVoice glyph-name= x=1.4\n"
     "3/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.vupes x=2.3\n"},
    // Two pes-or-flexa events by hand in one step: the first kept.
    {shown, "{ \\[ a << #(make-music 'PesOrFlexaEvent)"
            " #(make-music 'PesOrFlexaEvent 'direction 1) b >> \\] }",
     // The event makes no pes: the mark is the heads' own.
     "source:2:41: warning: conflict with event: `pes-or-flexa-event'\n"
     "source:2:72: warning: discarding event: `pes-or-flexa-event'\n"
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=0.4\n"
     "1/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum x=1.04\n"},
  });
}

TEST (Vaticana_ligature_engraver, mora_dots)
{
  check_engravers ({
    {"(NoteHead glyph-name) (Dots dot-count Y-parent X-parent) (DotColumn X-parent)",
     "\\new Staff \\new VaticanaVoice { \\[ a4. \\flexa g4. \\] a4 }",
     // The heads' own dots draw none; the ligature's, one each, in one
     // column of its own.
     "0 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum\n"
     "0 Dots NoteHead VaticanaVoice dot-count=0 Y-parent=NoteHead X-parent=DotColumn\n"
     "0 DotColumn - VaticanaStaff X-parent=PaperColumn\n"
     "3/8 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum\n"
     "3/8 Dots NoteHead VaticanaVoice dot-count=0 Y-parent=NoteHead X-parent=DotColumn\n"
     "3/8 DotColumn - VaticanaStaff X-parent=PaperColumn\n"
     "3/4 NoteHead note-event VaticanaVoice glyph-name=vaticana.punctum\n"
     "1 DotColumn - VaticanaVoice X-parent=PaperColumn\n"
     "1 Dots NoteHead VaticanaVoice dot-count=1 Y-parent=NoteHead X-parent=DotColumn\n"
     "1 Dots NoteHead VaticanaVoice dot-count=1 Y-parent=NoteHead X-parent=DotColumn\n"},
  }, "NoteHead Dots DotColumn", true);
  // Mora dots announced while the next neume is collected stay beside
  // their own head, not in the next neume's column.
  std::string const source
    = x_watch + voice + "{ \\[ f4. \\] \\[ g4 \\pes a \\] }";
  check_engravers ({
    {"(NoteHead x) (Dots dot-count x)", source.c_str (),
     "0 NoteHead note-event VaticanaVoice x=0.4\n"
     "0 Dots NoteHead VaticanaVoice dot-count=0 x=1.04\n"
     "3/8 NoteHead note-event VaticanaVoice x=0.4\n"
     "5/8 Dots NoteHead VaticanaVoice dot-count=1 x=1.04\n"
     "5/8 NoteHead note-event VaticanaVoice x=0.94\n"},
  }, "NoteHead Dots", true);
}
