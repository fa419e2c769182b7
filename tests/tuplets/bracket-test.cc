// The bracket builders over a fixture grob: the segments they draw.
#include "heads-fixture.hh"

#include "bracket.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "stencil.hh"
#include "tuplet-bracket.hh"
#include "tuplet-number.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
Grob *
grob (std::string const &expr)
{
  return unsmob<Grob> (scm_c_eval_string (expr.c_str ()));
}

std::string
num (double x)
{
  char buf[32];
  double const r = std::round (x * 100) / 100;
  std::snprintf (buf, sizeof buf, "%g", r == 0 ? 0.0 : r);
  return buf;
}

// The segments of EXPR moved by (DX, DY): "x0,y0>x1,y1", a dashed one
// with a "~" in front.
void
segments (SCM expr, double dx, double dy, std::string *out)
{
  if (!scm_is_pair (expr))
    return;
  SCM const head = scm_car (expr);
  auto at = [&] (int i) { return scm_to_double (scm_list_ref (expr, scm_from_int (i))); };
  if (scm_is_eq (head, vo_symbol2scm ("draw-line")))
    *out += " " + num (at (2) + dx) + "," + num (at (3) + dy) + ">"
            + num (at (4) + dx) + "," + num (at (5) + dy);
  else if (scm_is_eq (head, vo_symbol2scm ("dashed-line")))
    *out += " ~" + num (dx) + "," + num (dy) + ">" + num (at (4) + dx) + ","
            + num (at (5) + dy);
  else if (scm_is_eq (head, vo_symbol2scm ("path")))
    {
      // A slur: the ends of its first curve.
      SCM const c = scm_caddr (expr);
      auto p = [&] (int i) {
        return scm_to_double (scm_list_ref (c, scm_from_int (i)));
      };
      *out += " slur " + num (p (1) + dx) + "," + num (p (2) + dy) + ">"
              + num (p (8) + dx) + "," + num (p (9) + dy);
    }
  else if (scm_is_eq (head, vo_symbol2scm ("translate-stencil")))
    {
      SCM const o = scm_cadr (expr);
      segments (scm_caddr (expr), dx + scm_to_double (scm_car (o)),
                dy + scm_to_double (scm_cdr (o)), out);
    }
  else if (scm_is_eq (head, vo_symbol2scm ("combine-stencil")))
    // The newest part comes first: read in drawing order.
    for (SCM s = scm_reverse (scm_cdr (expr)); scm_is_pair (s);
         s = scm_cdr (s))
      segments (scm_car (s), dx, dy, out);
}

std::string
segments (Stencil const &s)
{
  std::string out;
  segments (s.expr (), 0, 0, &out);
  return out.empty () ? out : out.substr (1);
}

Grob *
bracket_grob (std::string const &props)
{
  return grob ("(spanner 'TestBracket `(" + props + "))");
}

Drul_array<double>
both (double x)
{
  return Drul_array<double> (x, x);
}
} // namespace

TEST (Bracket, axis_constrained)
{
  start_heads ();
  struct Case
  {
    char const *props;
    double length;
    Direction dir;
    Interval gap;
    char const *expected;
  };
  Interval const none;
  std::vector<Case> const cases = {
    // Hooks of the default height 1 point away from the side.
    {"", 4, UP, none, "0,0>4,0 0,0>0,-1 4,0>4,-1"},
    {"", 4, DOWN, none, "0,0>4,0 0,0>0,1 4,0>4,1"},
    // A continued end has no hook, no shortening and no flare.
    {"(connect-to-neighbor . (#t . #f)) (shorten-pair . (0.5 . 0.5))"
     " (bracket-flare . (0.3 . 0.3))",
     4, UP, none, "0,0>3.2,0 0,0>0,0 3.2,0>3.5,-1"},
    // Flare moves the joints in; the tips stay.
    {"(bracket-flare . (0.5 . 0.5))", 4, UP, none,
     "0.5,0>3.5,0 0.5,0>0,-1 3.5,0>4,-1"},
    // A gap splits the line around the middle.
    {"", 6, UP, Interval (-1, 1), "0,0>2,0 6,0>4,0 0,0>0,-1 6,0>6,-1"},
    // A gap of no width still splits it.
    {"", 6, UP, Interval (0.1, 0.1),
     "0,0>3.1,0 6,0>3.1,0 0,0>0,-1 6,0>6,-1"},
    // Malformed pairs take the defaults on both sides.
    {"(edge-height . (1 . x)) (shorten-pair . #t)", 4, UP, none,
     "0,0>4,0 0,0>0,-1 4,0>4,-1"},
  };
  for (Case const &c : cases)
    EXPECT_EQ (segments (Bracket::make_axis_constrained_bracket (
                 bracket_grob (c.props), c.length, X, c.dir, c.gap)),
               c.expected)
      << c.props;
}

TEST (Bracket, slanted_and_degenerate)
{
  start_heads ();
  Grob *me = bracket_grob ("");
  // Shortening runs along the slant; flare moves only the X of a joint.
  EXPECT_EQ (segments (Bracket::make_bracket (
               me, Y, Offset (3, 4), both (-1), Interval (), both (0.5),
               both (1))),
             "1.1,0.8>1.9,3.2 1.1,0.8>0.6,-0.2 1.9,3.2>2.4,2.2");
  // No length: only the edges, from the start.
  EXPECT_EQ (segments (Bracket::make_bracket (me, Y, Offset (0, 0), both (-1),
                                              Interval (-1, 1), both (0),
                                              both (0.5))),
             "0,0>0,-1 0,0>0,-1");
}

TEST (Bracket, dashed_edges)
{
  start_heads ();
  Grob *dashed = bracket_grob ("(style . dashed-line)");
  std::string const s = segments (Bracket::make_axis_constrained_bracket (
    dashed, 4, X, UP, Interval ()));
  EXPECT_EQ (s.substr (0, 1), "~") << s;
  EXPECT_EQ (s.find ('~', 1), std::string::npos) << s;
  EXPECT_TRUE (scm_is_eq (get_property (dashed, "style"),
                          vo_symbol2scm ("line")));

  Grob *all = bracket_grob ("(style . dashed-line) (dashed-edge . #t)");
  std::string const t = segments (Bracket::make_axis_constrained_bracket (
    all, 4, X, UP, Interval ()));
  EXPECT_EQ (std::count (t.begin (), t.end (), '~'), 3) << t;
  EXPECT_TRUE (scm_is_eq (get_property (all, "style"),
                          vo_symbol2scm ("dashed-line")));
}

TEST (Bracket, enclosing)
{
  start_heads ();
  // Items over [1, 2] and [3, 5], the bracket's own place at 0.5: the
  // bracket covers [1, 5] in its coordinates.
  Grob *me = grob (R"((let ((root (item 'TestRoot '()))
                             (b (spanner 'TestBracket '((X-offset . 0.5)))))
                         (vo:grob-set-parent! b 0 root)
                         b))");
  Grob *root = me->get_parent (X);
  std::vector<Grob *> items;
  for (char const *e : {"(1 . 2)", "(3 . 5)"})
    {
      items.push_back (grob (std::string ("(item 'TestItem '((X-extent . ")
                             + e + ") (X-offset . 0)))"));
      items.back ()->set_parent (root, X);
    }
  EXPECT_EQ (segments (Bracket::make_enclosing_bracket (me, me, items, X, UP)),
             "0.5,0>4.5,0 0.5,0>0.5,-1 4.5,0>4.5,-1");
  EXPECT_EQ (segments (Bracket::make_enclosing_bracket (me, me, items, X,
                                                        DOWN)),
             "0.5,0>4.5,0 0.5,0>0.5,1 4.5,0>4.5,1");
}

TEST (Bracket, enclosing_empty)
{
  start_heads ();
  Grob *me = bracket_grob ("");
  Grob *empty = grob ("(item 'TestEmpty '((X-extent . ())))");
  Log_capture capture;
  Stencil const s = Bracket::make_enclosing_bracket (me, me, {empty}, X, UP);
  EXPECT_TRUE (s.is_empty ());
  EXPECT_NE (capture.text ().find (
               "programming error: Can't enclose empty extents with bracket"),
             std::string::npos)
    << capture.text ();
}

namespace
{
// A bracket above from (0, 1) to (6, 1) between columns at moments 0 and
// RIGHT_WHEN, with a number 1.5 wide: the segments it draws.
std::string
tuplet_print (std::string const &right_when, std::string const &props)
{
  start_heads ();
  SCM const b = scm_c_eval_string ((R"((let* ((root (item 'TestRoot '()))
         (bound (lambda (rank x when)
                  (let ((c (column rank)))
                    (vo:grob-set-parent! c 0 root)
                    (vo:grob-translate-axis! c x 0)
                    (vo:grob-set-property! c 'when when)
                    (in c (item 'TestBound '((X-extent . (0 . 1))
                                             (X-offset . 0)))))))
         (n (spanner 'TestNumber '((X-extent . (0 . 1.5)))))
         (b (spanner 'TupletBracket
                     `()" + props + R"( (X-positions . (0 . 6))
                       (positions . (1 . 1)) (direction . 1)
                       (shorten-pair . (0 . 0))))))
    (vo:spanner-set-bound! b -1 (bound 0 0 (vo:make-moment 0)))
    (vo:spanner-set-bound! b 1 (bound 1 6 (vo:make-moment )" + right_when
                                    + R"()))
    (vo:grob-set-object! b 'tuplet-number n)
    b))")
                                     .c_str ());
  Stencil *s = unsmob<Stencil> (Tuplet_bracket::print (b));
  return s ? segments (*s) : "no stencil";
}
} // namespace

TEST (Tuplet_bracket, print)
{
  // The gap for a number 1.5 wide is [-1.15, 1.35] around the middle;
  // the hooks of 0.7 point down to the notes.
  EXPECT_EQ (tuplet_print ("1/2", ""),
             "0,1>1.85,1 6,1>4.35,1 0,1>0,0.3 6,1>6,0.3");
  // Bounds at one moment: only the number, unless the bracket is forced.
  EXPECT_EQ (tuplet_print ("0", ""), "");
  EXPECT_EQ (tuplet_print ("0", "(bracket-visibility . #t)"),
             "0,1>1.85,1 6,1>4.35,1 0,1>0,0.3 6,1>6,0.3");
  // Nothing under it: "if-no-beam" draws it, #f never does.
  EXPECT_EQ (tuplet_print ("1/2", "(bracket-visibility . if-no-beam)"),
             "0,1>1.85,1 6,1>4.35,1 0,1>0,0.3 6,1>6,0.3");
  EXPECT_EQ (tuplet_print ("1/2", "(bracket-visibility . #f)"), "");
  // A continued end has no hook.
  EXPECT_EQ (tuplet_print ("1/2", "(connect-to-neighbor . (#f . #t))"),
             "0,1>1.85,1 6,1>4.35,1 0,1>0,0.3 6,1>6,1");
}

TEST (Tuplet_bracket, print_slur)
{
  // The slur runs through the end points, raised by the number's padding
  // (0.3 without one) on the bracket's side; the shortening runs along
  // the slant; no length: nothing.
  EXPECT_EQ (tuplet_print ("1/2", "(tuplet-slur . #t)"), "slur 0,1.3>6,1.3");
  EXPECT_EQ (tuplet_print ("1/2", "(tuplet-slur . #t) (positions . (1 . 3))"),
             "slur 0,1.3>6,3.3");
  EXPECT_EQ (tuplet_print ("1/2", "(tuplet-slur . #t) (positions . (1 . 3))"
                                  " (direction . -1)"),
             "slur 0,0.7>6,2.7");
  EXPECT_EQ (tuplet_print ("1/2", "(tuplet-slur . #t) (positions . (1 . 3))"
                                  " (shorten-pair . (0.5 . 0.5))"),
             "slur 0.47,1.46>5.53,3.14");
  EXPECT_EQ (tuplet_print ("1/2", "(tuplet-slur . #t) (X-positions . (0 . 0))"),
             "");
}

namespace
{
// (stemmed RANK DIR BEAM STEM-PROPS): a note column in a new column of
// RANK whose stem has the direction DIR, the properties STEM-PROPS and,
// unless #f, the beam BEAM; (bracket-over COLUMNS): a bracket from the
// first to the last of them; (stem-index COLUMNS STEM): the index of the
// column of STEM.
void
define_stemmed ()
{
  start_heads ();
  eval_text (R"((begin
    (define (stemmed rank dir beam stem-props)
      (let* ((nc (in (column rank) (item 'NoteColumn '())))
             (st (in nc (item 'Stem (append stem-props
                                            `((direction . ,dir)))))))
        (vo:grob-set-object! nc 'stem st)
        (if beam (vo:grob-set-object! st 'beam beam))
        nc))
    (define (bracket-over cols)
      (let ((b (spanner 'TupletBracket '())))
        (vo:spanner-set-bound! b -1 (car cols))
        (vo:spanner-set-bound! b 1 (car (last-pair cols)))
        (link b 'note-columns cols)
        b))
    (define (stem-index cols stem)
      (let loop ((l cols) (i 0))
        (cond ((null? l) #f)
              ((eq? (vo:grob-object (car l) 'stem) stem) i)
              (else (loop (cdr l) (+ i 1))))))))");
}

std::vector<Grob *>
grob_list (SCM l)
{
  std::vector<Grob *> v;
  for (; scm_is_pair (l); l = scm_cdr (l))
    v.push_back (unsmob<Grob> (scm_car (l)));
  return v;
}
} // namespace

TEST (Tuplet_bracket, beam_without_stems)
{
  define_stemmed ();
  SCM const b = scm_c_eval_string (R"((let ((beam (spanner 'Beam '())))
      (bracket-over (list (stemmed 0 1 beam '()) (stemmed 1 1 beam '())))))");
  Grob *me = unsmob<Grob> (b);
  bool equally_long = true;
  Log_capture capture;
  EXPECT_EQ (Tuplet_bracket::parallel_beam (
               me, extract_grob_array (me, "note-columns"), &equally_long),
             nullptr);
  EXPECT_FALSE (equally_long);
  EXPECT_EQ (capture.text (),
             "programming error: beam under tuplet bracket has no stems\n"
             "continuing, cross fingers\n");
}

TEST (Tuplet_bracket, cross_staff)
{
  define_stemmed ();
  check_heads ({
    {"(vo:tuplet-bracket::calc-cross-staff (bracket-over"
     "  (list (stemmed 0 1 #f '()) (stemmed 1 1 #f '((cross-staff . #t))))))",
     "#t"},
    {"(vo:tuplet-bracket::calc-cross-staff (bracket-over"
     "  (list (stemmed 0 1 #f '()) (stemmed 1 1 #f '()))))",
     "#f"},
  });
}

TEST (Tuplet_number, reference_stem)
{
  define_stemmed ();
  struct Case
  {
    char const *columns;
    char const *number;
    int expected;
  };
  // Beam counts facing each other as (left . right) of each stem.
  std::vector<Case> const cases = {
    // Odd: the middle one.
    {"(list (stemmed 0 1 #f '()) (stemmed 1 -1 #f '()) (stemmed 2 1 #f '()))",
     "()", 1},
    // Even, the middle two alike: the left one.
    {"(list (stemmed 0 1 #f '()) (stemmed 1 1 #f '()) (stemmed 2 1 #f '())"
     " (stemmed 3 -1 #f '()))",
     "()", 1},
    // Even, opposite: more beams facing win; equal: the number's side.
    {"(list (stemmed 0 1 #f '()) (stemmed 1 1 #f '((beaming . ((0) . (0)))))"
     " (stemmed 2 -1 #f '((beaming . ((0 1) . (0))))) (stemmed 3 1 #f '()))",
     "()", 2},
    {"(list (stemmed 0 1 #f '()) (stemmed 1 1 #f '((beaming . ((0) . (0)))))"
     " (stemmed 2 -1 #f '((beaming . ((0) . (0))))) (stemmed 3 1 #f '()))",
     "()", 1},
    {"(list (stemmed 0 1 #f '()) (stemmed 1 1 #f '((beaming . ((0) . (0)))))"
     " (stemmed 2 -1 #f '((beaming . ((0) . (0))))) (stemmed 3 1 #f '()))",
     "((direction . -1))", 2},
    // A missing middle stem: the other one.
    {"(list (stemmed 0 1 #f '()) (in (column 1) (item 'NoteColumn '()))"
     " (stemmed 2 -1 #f '()) (stemmed 3 1 #f '()))",
     "()", 2},
  };
  for (Case const &c : cases)
    {
      SCM const cols = scm_c_eval_string (c.columns);
      Grob *number = grob (std::string ("(spanner 'TupletNumber '")
                           + c.number + ")");
      Grob *ref = Tuplet_number::select_reference_stem (number,
                                                        grob_list (cols));
      SCM const i = scm_call_2 (scm_c_eval_string ("stem-index"), cols,
                                ref ? ref->self_cell () : SCM_BOOL_F);
      EXPECT_EQ (scm_is_integer (i) ? scm_to_int (i) : -1, c.expected)
        << c.columns << c.number;
    }
  // None at all without columns.
  EXPECT_EQ (Tuplet_number::select_reference_stem (
               grob ("(spanner 'TupletNumber '())"), {}),
             nullptr);
}

TEST (Tuplet_number, dead_bracket)
{
  check_heads ({
    {"(let* ((b (spanner 'TupletBracket '()))"
     "       (n (spanner 'TupletNumber '((text . \"3\")))))"
     "  (vo:grob-set-object! n 'bracket b)"
     "  (vo:grob-suicide! b)"
     "  (list (vo:tuplet-number::print n)"
     "        (pair? (vo:grob-basic-properties n))))",
     "(() #f)"},
  });
}

TEST (Tuplet_bracket, end_before_later_column)
{
  // Columns at 0 and 4 in the tuplet, its end in a later column at END
  // whose extent is [-2, 1] around its place: the X-positions.
  start_heads ();
  eval_text (R"((define (x-positions-ending-at end . props)
    (let* ((root (item 'TestRoot '()))
           (at (lambda (rank x name extent)
                 (let ((c (column rank)))
                   (vo:grob-set-parent! c 0 root)
                   (vo:grob-translate-axis! c x 0)
                   (in c (item name `((X-extent . ,extent) (X-offset . 0)))))))
           (n0 (at 0 0 'NoteColumn '(0 . 1)))
           (n1 (at 1 4 'NoteColumn '(0 . 1)))
           (last (at 2 end 'TestEnd '(-2 . 1)))
           (b (spanner 'TupletBracket
                       (append props '((connect-to-neighbor . ())
                                       (direction . 1))))))
      (vo:spanner-set-bound! b -1 n0)
      (vo:spanner-set-bound! b 1 last)
      (link b 'note-columns (list n0 n1))
      (round3 (vo:tuplet-bracket::calc-x-positions b)))))");
  check_heads ({
    // 1.0 before its place, or before its extent's left edge.
    {"(x-positions-ending-at 10)", "(0.0 . 9.0)"},
    {"(x-positions-ending-at 10 '(full-length-to-extent . #t))", "(0.0 . 7.0)"},
    {"(x-positions-ending-at 10 '(full-length-padding . 2.5))", "(0.0 . 7.5)"},
    // Never further left than its own start.
    {"(x-positions-ending-at -3)", "(0.0 . -1.0)"},
  });
}
