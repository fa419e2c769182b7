/*
 * Calls the Note_column functions directly on hand-made columns, heads, rests and stems, and
 * checks their results, the parents they set and the messages they log. Grobs are made by
 * evaluating Scheme at top level, so a name defined in one expression can be used in a later one.
 * Each test first calls define_column_helpers, which also starts the library. Messages are read
 * through a Log_capture opened after the grobs exist, so that what it holds comes from the calls
 * under test.
 */
#include "heads-fixture.hh"

#include "grob.hh"
#include "item.hh"
#include "note-column.hh"
#include "pointer-group-interface.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
Grob *
grob (std::string const &expr)
{
  // The value is that of the last expression in the string, which is why callers write a define
  // followed by the bare name. The pointer stays usable because the grob procedures make their
  // results permanent.
  return unsmob<Grob> (scm_c_eval_string (expr.c_str ()));
}

void
define_column_helpers ()
{
  start_heads ();
  // head-at puts the position before the other props, and all heads share the staff five, from
  // which their positions count.
  eval_text (R"((begin
    (define five (staff '()))
    (define (col . props) (item 'NoteColumn props))
    (define (head-at pos . props)
      (on five (item 'NoteHead (cons (cons 'staff-position pos) props))))
    (define (heads-of c) (vo:grob-array->list (vo:grob-object c 'note-heads)))))");
}

std::string
text (Interval const &i)
{
  // Nothing is rounded here, so expected strings carry the full floating-point digits, such as
  // 2.6799999999999997.
  return vo_scm_write_string (interval_to_scm (i));
}
} // namespace

TEST (Note_column, heads_and_rests)
{
  define_column_helpers ();
  {
    Grob *c = grob ("(define c1 (col))  c1");
    Grob *rest = grob ("(item 'Rest '())");
    Grob *note = grob ("(head-at 0)");
    Log_capture capture;
    // The order of the two calls is what is tested: whichever kind comes first keeps the column as
    // its X parent, and the later one gets the warning and no parent.
    Note_column::add_head (c, rest);
    Note_column::add_head (c, note);
    EXPECT_EQ (capture.text (),
               "warning: cannot have note heads and rests together on a stem\n");
    // The head is listed but does not hang from the column.
    EXPECT_EQ (extract_grob_array (c, "note-heads").size (), 1u);
    EXPECT_EQ (note->get_parent (X), nullptr);
    EXPECT_EQ (rest->get_parent (X), c);
    EXPECT_EQ (Note_column::get_rest (c), rest);
    EXPECT_TRUE (Note_column::has_rests (c));
  }
  {
    Grob *c = grob ("(col)");
    Grob *rest = grob ("(item 'Rest '())");
    Grob *note = grob ("(head-at 0)");
    // This capture lives in its own block, so the messages of the block above are not in its text.
    Log_capture capture;
    Note_column::add_head (c, note);
    Note_column::add_head (c, rest);
    // A null head is reported as a programming error and leaves the column as it was, so the
    // checks below still see the note alone.
    Note_column::add_head (c, nullptr);
    EXPECT_EQ (capture.text (),
               "warning: cannot have note heads and rests together on a stem\n"
               "programming error: note column: no head to add\n"
               "continuing, cross fingers\n");
    EXPECT_FALSE (Note_column::has_rests (c));
    EXPECT_EQ (rest->get_parent (X), nullptr);
    EXPECT_EQ (note->get_parent (X), c);
  }
}

TEST (Note_column, direction)
{
  define_column_helpers ();
  struct Row
  {
    char const *column;
    int dir;
    char const *log;
  };
  // Without a usable stem the sign of the middle position decides, worked out in whole numbers
  // from the lowest and the highest head. A lone head counts as both: -1 gives (-1 + -1) / 2 = -1,
  // so one step off the centre is enough. Heads at 5 and 2 give 7 / 2 = 3, hence 1. A column
  // holding just a rest has neither source and yields 0 with an error.
  std::vector<Row> const rows = {
    // (-3 + 1) / 2 = -1: down; (-2 + 1) / 2 truncates to 0.
    {"(let ((c (col))) (link c 'note-heads (list (head-at -3) (head-at 1))) c)",
     -1, ""},
    {"(let ((c (col))) (link c 'note-heads (list (head-at -2) (head-at 1))) c)",
     0, ""},
    {"(let ((c (col))) (link c 'note-heads (list (head-at -1))) c)", -1, ""},
    {"(let ((c (col))) (link c 'note-heads (list (head-at 5) (head-at 2))) c)",
     1, ""},
    // The stem's direction wins; a stem without the stem interface
    // leaves it to the heads.
    {"(let ((c (col))) (link c 'note-heads (list (head-at 5)))"
     " (vo:grob-set-object! c 'stem (item 'Stem '((direction . -1)))) c)",
     -1, ""},
    {"(let ((c (col))) (link c 'note-heads (list (head-at 5)))"
     " (vo:grob-set-object! c 'stem (item 'Rest '((direction . -1)))) c)",
     1, ""},
    {"(let ((c (col))) (vo:grob-set-object! c 'rest (item 'Rest '())) c)", 0,
     "programming error: Note_column without heads and stem\n"
     "continuing, cross fingers\n"},
    {"(item 'Rest '())", 0,
     "programming error: dir() given grob without Note_column interface\n"
     "continuing, cross fingers\n"},
  };
  for (Row const &r : rows)
    {
      Grob *c = grob (r.column);
      // The column is built before the capture starts, and dir has to run before the text is read,
      // so the order of these lines matters.
      Log_capture capture;
      EXPECT_EQ (Note_column::dir (c), r.dir) << r.column;
      EXPECT_EQ (capture.text (), r.log) << r.column;
    }
}

TEST (Note_column, members)
{
  define_column_helpers ();
  // A stemmed chord: the main extent is that of the head at the root of
  // the stem, not of the first head added.
  Grob *c = grob ("(define chord (col)) chord");
  Grob *high = grob ("(define high (head-at 4 '(X-offset . 1.5))) high");
  Grob *low = grob ("(define low (head-at 0)) low");
  Grob *stem = grob ("(define stem (item 'Stem '((direction . 1)))) stem");
  // The higher head is added first on purpose, so that the first head added and the head at the
  // stem's root are different grobs.
  Note_column::add_head (c, high);
  Note_column::add_head (c, low);
  // With no stem set, the first head added counts: it starts at its X-offset of 1.5 and ends at
  // 1.5 + 1.18.
  EXPECT_EQ (text (Note_column::calc_main_extent (c)), "(1.5 . 2.6799999999999997)");
  // The stem finds its root among its own note-heads, a list separate from the column's, so it
  // must be filled before first_head is asked.
  eval_text ("(link stem 'note-heads (list high low))"
             "");
  Note_column::set_stem (c, stem);
  EXPECT_EQ (static_cast<Grob *> (Note_column::get_stem (c)), stem);
  EXPECT_EQ (stem->get_parent (X), c);
  // The stem points up (direction 1), so its root is the lowest head, at position 0. The main
  // extent then changes from that of high to that of low, 0 to 1.18.
  EXPECT_EQ (Note_column::first_head (c), low);
  EXPECT_EQ (text (Note_column::calc_main_extent (c)), "(0.0 . 1.18)");
  // The flag is reached through the stem: it is null here although the column has a stem, and
  // appears once the stem's flag object is set below.
  EXPECT_EQ (Note_column::get_flag (c), nullptr);
  Grob *flag = grob ("(let ((f (item 'Flag '()))) (vo:grob-set-object! stem"
                     " 'flag f) f)");
  EXPECT_EQ (static_cast<Grob *> (Note_column::get_flag (c)), flag);
  // The interval runs from the lowest to the highest position, whatever the order in which the
  // heads were added.
  Interval_t<int> const hp = Note_column::head_positions_interval (c);
  EXPECT_EQ (hp[LEFT], 0);
  EXPECT_EQ (hp[RIGHT], 4);
  // A column without heads gives a main extent of zero width, but its interval of head positions
  // is empty, which is not the same as 0 to 0.
  EXPECT_EQ (text (Note_column::calc_main_extent (grob ("(col)"))),
             "(0.0 . 0.0)");
  EXPECT_TRUE (Note_column::head_positions_interval (grob ("(col)")).is_empty ());

  // Only the second head has an accidental: its placement answers.
  check_heads ({
    {"(let* ((c (col)) (a (head-at 0)) (b (head-at 2)) (acc (item 'Accidental '()))"
     "       (place (item 'TestPlacement '((meta . ((interfaces ."
     "          (grob-interface accidental-placement-interface))))))))"
     "  (link c 'note-heads (list a b))"
     "  (vo:grob-set-object! b 'accidental-grob acc)"
     "  (list (eq? (vo:note-column-accidentals c) acc)"
     "        (begin (vo:grob-set-parent! acc 0 place)"
     "               (eq? (vo:note-column-accidentals c) place))))",
     "(#t #t)"},
    {"(vo:note-column-accidentals (col))", "()"},
    {"(let* ((c (col)) (a (head-at 0)) (dots (item 'Dots '())) (dc (item 'DotColumn '())))"
     "  (link c 'note-heads (list a))"
     "  (vo:grob-set-object! a 'dot dots)"
     "  (list (vo:note-column-dot-column c)"
     "        (begin (vo:grob-set-parent! dots 0 dc)"
     "               (eq? (vo:note-column-dot-column c) dc))))",
     "(() #t)"},
    {"(vo:note-column-dot-column 3)",
     "error wrong-type-arg vo:note-column-dot-column: Wrong type argument in"
     " position 1 (expecting Grob): 3"},
    {"(vo:note-column-accidentals \"c\")",
     "error wrong-type-arg vo:note-column-accidentals: Wrong type argument in"
     " position 1 (expecting Grob): \"c\""},
  });

  // A horizontal-shift that is no number sorts as 0: after -1 and before 1. Against a column with
  // no shift given it is equal, and the comparison must then be false, as sorting needs a strict
  // order.
  Grob *minus = grob ("(col '(horizontal-shift . -1))");
  Grob *none = grob ("(col '(horizontal-shift . x))");
  Grob *plus = grob ("(col '(horizontal-shift . 1))");
  EXPECT_TRUE (Note_column::shift_less (minus, none));
  EXPECT_TRUE (Note_column::shift_less (none, plus));
  EXPECT_FALSE (Note_column::shift_less (none, grob ("(col)")));

  Grob *lone = grob ("(let ((c (col))) (vo:grob-set-property! c 'Y-extent"
                     " '(-1 . 2)) c)");
  // The column has no stem and serves as its own reference, so its Y-extent comes back unchanged.
  EXPECT_EQ (text (Note_column::cross_staff_extent (lone, lone)), "(-1.0 . 2.0)");
}
