// System-start delimiters and span bars: the brace search over test fonts,
// and the engravers over scripted scores, with a Score-level recorder that
// lists, for every time step, the delimiters and bar lines made.

#include "font-metric.hh"
#include "font-tests.hh"
#include "system-start-delimiter.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A font of COUNT glyphs; glyph k >= 1 is k high, glyph 0 as glyph 1; the
// glyph EMPTY has an empty box.  Every index read is kept.
class Brace_font : public Font_metric
{
public:
  Brace_font (size_t count, size_t empty = 0) : count_ (count), empty_ (empty) {}
  size_t count () const override { return count_; }
  Box get_indexed_char_dimensions (size_t index) const override
  {
    read.push_back (index);
    if (index >= count_ || (empty_ && index == empty_))
      return Box ();
    double const h = index ? double (index) : 1.0;
    return Box (Interval (0, 2), Interval (-h / 2, h / 2));
  }
  size_t name_to_index (std::string) const override { return glyph_not_found; }
  mutable std::vector<size_t> read;

private:
  size_t count_;
  size_t empty_;
};

class Brace_search : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
};

TEST_F (Brace_search, ChoosesTheTallestGlyphWithin)
{
  struct Case
  {
    size_t count;
    size_t empty;
    double height;
    size_t index;
  } const cases[] = {
    {0, 0, 3.0, 0},    // no glyph: the search reads nothing past the face
    {1, 0, 3.0, 0},    // one glyph, brace0 alone
    {2, 0, 0.5, 0},    // shorter than every glyph
    {2, 0, 1.5, 1},    // two glyphs: the mapped one
    {10, 0, 4.5, 4},   // between glyphs 4 and 5
    {10, 0, 4.0, 4},   // exactly glyph 4
    {10, 0, 0.5, 0},   // shorter than every probed glyph
    {10, 0, 100.0, 8}, // the initial hi is never chosen
    {10, 4, 6.5, 3},   // an empty box counts as too tall
  };
  for (Case const &c : cases)
    {
      // A smob: made on the heap and left to the collector.
      Brace_font *font = new Brace_font (c.count, c.empty);
      SCM const cell = font->unprotect_self ();
      Box last;
      EXPECT_EQ (System_start_delimiter::brace_index (font, c.height, &last),
                 c.index)
        << c.count << " glyphs, height " << c.height;
      for (size_t i : font->read)
        EXPECT_LT (i, c.count) << c.count << " glyphs, height " << c.height;
      scm_remember_upto_here_1 (cell);
    }
}

char const *const prelude = R"(
#(define (grob-name g)
   (let ((m (vo:grob-property g 'meta))) (and (pair? m) (assq-ref m 'name))))
#(define (array g name)
   (let ((a (vo:grob-object g name)))
     (if (vo:grob-array? a) (vo:grob-array->list a) '())))
#(define (side g) (if (vo:grob? g) (grob-name g) g))
#(define (describe g)
   (case (grob-name g)
     ((BarLine)
      (let ((has (vo:grob-object g 'has-span-bar)))
        (list 'BarLine (if (pair? has) (cons (side (car has)) (side (cdr has))) has))))
     ((SpanBar) (list 'SpanBar (length (array g 'elements))))
     ((SpanBarStub) (list 'SpanBarStub (side (vo:grob-parent g 0))))
     ((SystemStartBar SystemStartBrace SystemStartBracket SystemStartSquare)
      (list (grob-name g) (length (array g 'elements))
            (map grob-name (array g 'side-support-elements))))
     (else #f)))
#(define (score-recorder context)
   (let ((seen '()))
     `((acknowledgers
        (grob-interface . ,(lambda (e g source) (set! seen (cons g seen)))))
       (stop-translation-timestep
        . ,(lambda (e)
             (let ((d (filter identity (map describe (reverse seen)))))
               (if (pair? d) (vo:message "STEP ~s" d)))
             (set! seen '()))))))
\layout { \context { \Score \consists #score-recorder } }
)";

struct Steps
{
  std::string steps;
  std::string rest;
};

Steps
run (std::string const &music)
{
  Request r = engrave (std::string (prelude) + music);
  Steps s;
  size_t at = 0;
  while (at < r.log.size ())
    {
      size_t end = r.log.find ('\n', at);
      if (end == std::string::npos)
        end = r.log.size ();
      std::string const line = r.log.substr (at, end - at);
      if (line.rfind ("STEP ", 0) == 0)
        s.steps += line.substr (5) + "\n";
      else if (line.find ("error") != std::string::npos
               || line.find ("warning") != std::string::npos)
        s.rest += line.substr (line.find (": ") + 2) + "\n";
      at = end + 1;
    }
  return s;
}

struct Case
{
  char const *music;
  char const *steps;
  char const *messages = "";
};

template <size_t N>
void
check (Case const (&cases)[N])
{
  for (Case const &c : cases)
    {
      Steps s = run (c.music);
      EXPECT_EQ (s.steps, c.steps) << c.music;
      EXPECT_EQ (s.rest, c.messages) << c.music;
    }
}

class Groups_engraver : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
};

TEST_F (Groups_engraver, SpanBars)
{
  Case const cases[] = {
    // One staff: its bar line alone, no span bar.
    {R"(\new StaffGroup \new Staff { c'1 c'1 })",
     "((SystemStartBracket 1 (SystemStartBar)) (SystemStartBar 1 ()))\n"
     "((BarLine ()))\n"
     "((BarLine ()))\n"},
    // Two staves: the first continues down, the second up.
    {R"(\new PianoStaff << \new Staff { c'1 } \new Staff { c'1 } >>)",
     "((SystemStartBrace 2 (SystemStartBar)) (SystemStartBar 2 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (#f . SpanBar)) (SpanBar 2))\n"},
    // Three staves.
    {R"(\new StaffGroup << \new Staff { c'1 } \new Staff { c'1 }
         \new Staff { c'1 } >>)",
     "((SystemStartBracket 3 (SystemStartBar)) (SystemStartBar 3 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (SpanBar . SpanBar))"
     " (BarLine (#f . SpanBar)) (SpanBar 3))\n"},
    // A choir staff has no span bars.
    {R"(\new ChoirStaff << \new Staff { c'1 } \new Staff { c'1 } >>)",
     "((SystemStartBracket 2 (SystemStartBar)) (SystemStartBar 2 ()))\n"
     "((BarLine ()) (BarLine ()))\n"},
  };
  check (cases);
}

TEST_F (Groups_engraver, Stubs)
{
  Case const cases[] = {
    // A staff without bar lines between two joined ones gets a stub.
    {R"(\new StaffGroup << \new Staff { c'1 }
         \new Staff \with { \remove "Bar_engraver" } { c'1 }
         \new Staff { c'1 } >>)",
     "((SystemStartBracket 3 (SystemStartBar)) (SystemStartBar 3 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (#f . SpanBar)) (SpanBar 2)"
     " (SpanBarStub SpanBar))\n"},
    // One above the first joined staff gets none.
    {R"(\new StaffGroup << \new Staff \with { \remove "Bar_engraver" } { c'1 }
         \new Staff { c'1 } \new Staff { c'1 } >>)",
     "((SystemStartBracket 3 (SystemStartBar)) (SystemStartBar 3 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (#f . SpanBar)) (SpanBar 2))\n"},
  };
  check (cases);
}

TEST_F (Groups_engraver, Hierarchies)
{
  Case const cases[] = {
    // Nested groups: the bracket lists all four staves, the brace two;
    // the root's own delimiter would be a bar, the list names a bracket.
    {R"(\new StaffGroup \with {
          systemStartDelimiterHierarchy
            = #'(SystemStartBracket a (SystemStartBrace b c) d)
          systemStartDelimiter = #'SystemStartSquare }
        << \new Staff { s1 } \new Staff { s1 } \new Staff { s1 }
           \new Staff { s1 } >>)",
     "((SystemStartBracket 4 (SystemStartBar))"
     " (SystemStartBrace 2 (SystemStartBar)) (SystemStartBar 4 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (SpanBar . SpanBar))"
     " (BarLine (SpanBar . SpanBar)) (BarLine (#f . SpanBar)) (SpanBar 4))\n"},
    // A sublist naming none takes the default, not its parent's; the
    // later of two symbols decides; an improper tail ends the list.
    {R"(\new StaffGroup \with {
          systemStartDelimiterHierarchy
            = #'(SystemStartBar SystemStartSquare a (b c) . d)
          systemStartDelimiter = #'SystemStartBrace }
        << \new Staff { s1 } \new Staff { s1 } \new Staff { s1 }
           \new Staff { s1 } >>)",
     "((SystemStartSquare 4 (SystemStartBar))"
     " (SystemStartBrace 2 (SystemStartBar)) (SystemStartBar 4 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (SpanBar . SpanBar))"
     " (BarLine (SpanBar . SpanBar)) (BarLine (#f . SpanBar)) (SpanBar 4))\n"},
    // No default: the groups that need one get no delimiter, and each
    // engraver warns once, located at the \unset; the group naming its
    // own keeps it.
    {R"(\score {
          \new StaffGroup \with {
            systemStartDelimiterHierarchy = #'(a (SystemStartBrace b) (c) (d)) }
          << \new Staff { s1 } \new Staff { s1 } \new Staff { s1 }
             \new Staff { s1 } >>
          \layout { \context { \Score \unset systemStartDelimiter }
                    \context { \StaffGroup \unset systemStartDelimiter } } })",
     "((SystemStartBrace 1 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (SpanBar . SpanBar))"
     " (BarLine (SpanBar . SpanBar)) (BarLine (#f . SpanBar)) (SpanBar 4))\n",
     "warning: invalid system start delimiter: ()\n"
     "warning: invalid system start delimiter: ()\n"},
    // A symbol naming no delimiter: the same, located at the \with.
    {R"(\new StaffGroup \with { systemStartDelimiter = #'Nonesuch }
        << \new Staff { s1 } \new Staff { s1 } >>)",
     "((SystemStartBar 2 ()))\n"
     "((BarLine (SpanBar . #f)) (BarLine (#f . SpanBar)) (SpanBar 2))\n",
     "warning: invalid system start delimiter: Nonesuch\n"},
  };
  check (cases);
}
} // namespace
