/*
 * Checks how a grob's properties become the stencil it prints, and how causes, message locations
 * and clones behave. Grobs are built by evaluating Scheme text, then judged by the written form of
 * their stencil expression, their extent box, the parsed SVG or the captured log. Definitions made
 * on the Scheme side, such as box and layout, outlive the test that makes them. Hence each stencil
 * test calls define_box before it builds a grob, and the test that replaces stencil-whiteout must
 * put the saved procedure back.
 */
#include "music-test.hh"
#include "svg-parse.hh"
#include "test-grob.hh"

#include "input.hh"
#include "output-def.hh"
#include "source-file.hh"
#include "stencil.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Evaluates CODE and unwraps the grob in its value. The value is made permanent because callers
// keep just the raw pointer, some of them in a vector, while later evaluations may collect
// garbage.
Grob *
grob_of (char const *code)
{
  SCM g = scm_c_eval_string (code);
  scm_permanent_object (g);
  return unsmob<Grob> (g);
}

std::string
print_expr (Grob *g)
{
  return vo_scm_write_string (g->get_print_stencil ().expr ());
}

// The box of S as "x0 x1 y0 y1".
std::string
box_of (Stencil const &s)
{
  Box b = s.extent_box ();
  return vo_scm_write_string (scm_list_4 (
    scm_from_double (b[X][LEFT]), scm_from_double (b[X][RIGHT]),
    scm_from_double (b[Y][LEFT]), scm_from_double (b[Y][RIGHT])));
}

void
define_box ()
{
  eval_text ("(define box (vo:round-filled-box '(0 . 2) '(0 . 1) 0))");
}
} // namespace

TEST (Grob_print_stencil, wrappers_in_order)
{
  define_box ();
  Grob *plain = grob_of ("(vo:make-test-grob `((stencil . ,box)))");
  // The expression holds the left and bottom edges negated, so edges at 0 are written -0.0, while
  // the extent box still gives 0.0.
  EXPECT_EQ (print_expr (plain),
             "(grob-cause #<Grob Test_grob > (round-filled-box -0.0 2.0 -0.0 1.0 0.0))");
  EXPECT_EQ (box_of (plain->get_print_stencil ()), "(0.0 2.0 0.0 1.0)");

  // Wrappers nest from the inside out: cause, rotation, colour, output attributes. The rotation
  // centre (0 0) is relative to the box, so for 2 by 1 it becomes its middle, (1.0 . 0.5).
  Grob *all = grob_of ("(vo:make-test-grob `((stencil . ,box) (rotation . (90 0 0))"
                       " (color . (1 0 0)) (output-attributes . ((class . \"probe\")))))");
  EXPECT_EQ (print_expr (all),
             "(output-attributes ((class . \"probe\")) (color (1 0 0) "
             "(rotate-stencil (90.0 (1.0 . 0.5)) (grob-cause #<Grob Test_grob > "
             "(round-filled-box -0.0 2.0 -0.0 1.0 0.0)))))");

  // Transparency empties the expression but keeps the extent, so spacing still sees the box.
  // Neither the whiteout nor the cause leaves a trace, yet the colour still wraps the empty
  // expression.
  Grob *clear = grob_of ("(vo:make-test-grob `((stencil . ,box) (transparent . #t)"
                         " (whiteout . #t) (color . \"red\")))");
  EXPECT_EQ (print_expr (clear), "(color \"red\" ())");
  EXPECT_EQ (box_of (clear->get_print_stencil ()), "(0.0 2.0 0.0 1.0)");

  // No stencil, or not a stencil: the empty stencil.
  Grob *none = grob_of ("(vo:make-test-grob '((stencil . 3) (color . (1 0 0))))");
  // Unlike the transparent case, the colour wraps nothing here.
  EXPECT_EQ (print_expr (none), "()");
  EXPECT_TRUE (none->get_print_stencil ().is_empty ());
  EXPECT_EQ (none->get_stencil (), nullptr);
}

TEST (Grob_print_stencil, whiteout_calls_the_data_files)
{
  define_box ();
  // The set! below changes the binding for later tests too, so the original is kept for the end of
  // this one.
  eval_text ("(define saved-whiteout stencil-whiteout)");
  eval_text ("(define whiteout-args #f)");
  eval_text ("(set! stencil-whiteout (lambda args (set! whiteout-args args)"
             "  (vo:make-stencil '(white) '(-1 . 3) '(-1 . 2))))");
  eval_text ("(vo:register-stencil-expression 'white)");
  eval_text ("(define layout (vo:make-output-def))");
  eval_text ("(vo:output-def-set-variable! layout 'line-thickness 0.25)");
  Grob *g = grob_of ("(vo:make-test-grob `((stencil . ,box) (whiteout . #t)"
                     " (whiteout-style . rounded)) layout)");
  EXPECT_EQ (print_expr (g), "(grob-cause #<Grob Test_grob > (white))");
  // Whiteout gets a stencil with the bare box expression, without the cause wrapper, so it runs
  // before that wrapper is added. It is not the same object as box. The other arguments are the
  // style, the whiteout value and the layout's line thickness.
  EXPECT_EQ (eval_text ("(list (eq? (car whiteout-args) box)"
                        " (vo:stencil-expr (car whiteout-args))"
                        " (cdr whiteout-args))"),
             "(#f (round-filled-box -0.0 2.0 -0.0 1.0 0.0) (rounded #t 0.25))");

  // A result that is no stencil keeps the plain one.
  eval_text ("(set! stencil-whiteout (lambda args 'nothing))");
  std::string log;
  {
    Log_capture capture;
    // The same grob is asked again, so this also relies on the print stencil being built afresh
    // with the current stencil-whiteout.
    EXPECT_EQ (print_expr (g), "(grob-cause #<Grob Test_grob > "
                               "(round-filled-box -0.0 2.0 -0.0 1.0 0.0))");
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: stencil-whiteout did not return a "
                  "stencil: nothing\ncontinuing, cross fingers\n");
  // Failed EXPECT checks do not leave the test, so this is still reached after them; an ASSERT
  // above would skip it.
  eval_text ("(set! stencil-whiteout saved-whiteout)");

  // The data files' own: a white box grown by whiteout times thickness.
  Grob *w = grob_of ("(vo:make-test-grob `((stencil . ,box) (whiteout . 2)) layout)");
  // The margin is 2 * 0.25 = 0.5 on every side: 0 to 2 becomes -0.5 to 2.5, and 0 to 1 becomes
  // -0.5 to 1.5.
  Stencil s = w->get_print_stencil ();
  EXPECT_EQ (vo_scm_write_string (s.expr ()),
             "(grob-cause #<Grob Test_grob > (combine-stencil (color (1 1 1) "
             "(round-filled-box 0.5 2.5 0.5 1.5 0.0)) (round-filled-box -0.0 2.0 -0.0 1.0 0.0)))");
  EXPECT_EQ (box_of (s), "(-0.5 2.5 -0.5 1.5)");
}

TEST (Grob_print_stencil, svg_groups)
{
  define_box ();
  Grob *g = grob_of ("(vo:make-test-grob `((stencil . ,box) (color . (1 0 0))"
                     " (output-attributes . ((class . \"probe\")))))");
  std::string parsed = parse_svg (render (g->get_print_stencil ()));
  // Skipping returns from the test, so the transparent case below is left out as well.
  if (parsed.empty ())
    GTEST_SKIP () << "python3 with xml.etree is missing";
  // The leading number is the nesting depth. SVG's y axis points down, so a box from 0 to 1 has
  // its top at y=-1.
  EXPECT_EQ (parsed, "0 svg version=1.1\n"
                     "1 g class=probe\n"
                     "2 g color=rgb(100%, 0%, 0%)\n"
                     "3 g transform=translate(0, 0)\n"
                     "4 rect fill=currentColor height=1 stroke=currentColor "
                     "stroke-linejoin=round stroke-width=0 width=2 x=0 y=-1\n");
  Grob *t = grob_of ("(vo:make-test-grob `((stencil . ,box) (color . (1 0 0))"
                     " (transparent . #t) (output-attributes . ((class . \"probe\")))))");
  // The groups stay, the box is gone.
  EXPECT_EQ (parse_svg (render (t->get_print_stencil ())),
             "0 svg version=1.1\n"
             "1 g class=probe\n"
             "2 g color=rgb(100%, 0%, 0%)\n");
}

TEST (Grob_life, messages_are_located_at_the_ultimate_cause)
{
  Source_file *song = new Source_file ("song.vo", "c4 d\n");
  song->unprotect_self ();
  Input in;
  // Offsets 3 to 4 cover the "d"; columns in messages count from 1, hence 1:4 below.
  in.set (song, song->c_str () + 3, song->c_str () + 4);
  Stream_event *e = new Stream_event (scm_list_1 (vo_symbol2scm ("note-event")), &in);
  // The binding keeps the event reachable once its own protection is given up, and lets the
  // quasiquoted text below name it.
  scm_c_define ("ev", e->unprotect_self ());
  Grob *head = grob_of ("(vo:make-test-grob `((cause . ,ev)"
                        " (meta . ((name . NoteHead)))))");
  scm_c_define ("head", head->self_cell ());
  Grob *stem = grob_of ("(vo:make-test-grob `((cause . ,head)))");
  EXPECT_EQ (head->event_cause (), e);
  // The direct cause of the stem is a grob, not an event; only the ultimate lookup follows the
  // head on to the event.
  EXPECT_EQ (stem->event_cause (), nullptr);
  EXPECT_EQ (stem->ultimate_event_cause (), e);
  std::string log;
  {
    Log_capture capture;
    stem->translate_axis (NAN, X);
    log = capture.text ();
  }
  EXPECT_EQ (log, "song.vo:1:4: programming error: Infinity or NaN "
                  "encountered\nc4 \n   d\nsong.vo:1:4: continuing, cross "
                  "fingers\n");

  // A cycle of causes ends in nothing.
  Grob *a = grob_of ("(vo:make-test-grob '((id . \"a\")))");
  Grob *b = grob_of ("(vo:make-test-grob '((id . \"b\")))");
  // Causes are set afterwards because neither grob can name the other while it is being made.
  a->internal_set_property (vo_symbol2scm ("cause"), b->self_cell ());
  b->internal_set_property (vo_symbol2scm ("cause"), a->self_cell ());
  EXPECT_EQ (a->ultimate_event_cause (), nullptr);
  EXPECT_EQ (a->origin (), nullptr);
}

TEST (Grob_life, cause_chains_of_every_shape)
{
  Stream_event *e
    = new Stream_event (scm_list_1 (vo_symbol2scm ("note-event")),
                        static_cast<Input const *> (nullptr));
  SCM const ev = e->unprotect_self ();
  scm_permanent_object (ev);
  // A chain of LENGTH grobs whose last one's cause is grob LOOP of the
  // chain, or the event for -1.
  struct Case
  {
    int length;
    int loop;
  } const cases[] = {{1, -1}, {1, 0},  {2, 0},   {2, 1},   {3, 1},
                     {5, 4},  {40, -1}, {40, 7}, {33, 0},  {100, 50},
                     {64, 63}, {65, 1}};
  // For example {40, 7} is a tail of 7 grobs leading into a ring of 33, and {5, 4} ends in a grob
  // that causes itself.
  for (Case const &c : cases)
    {
      std::vector<Grob *> chain;
      for (int i = 0; i < c.length; i++)
        chain.push_back (grob_of ("(vo:make-test-grob '())"));
      for (int i = 0; i + 1 < c.length; i++)
        chain[i]->internal_set_property (vo_symbol2scm ("cause"),
                                         chain[i + 1]->self_cell ());
      chain.back ()->internal_set_property (
        vo_symbol2scm ("cause"),
        c.loop < 0 ? ev : chain[c.loop]->self_cell ());
      // Starting from every grob covers walks that begin in the tail as well as inside the ring.
      for (int start = 0; start < c.length; start++)
        EXPECT_EQ (chain[start]->ultimate_event_cause (),
                   c.loop < 0 ? e : nullptr)
          << c.length << " " << c.loop << " from " << start;
    }
}

TEST (Grob_life, copies)
{
  Grob *g = grob_of ("(vo:make-test-grob '((id . \"orig\")))");
  g->internal_set_property (vo_symbol2scm ("test-any"), scm_from_int (1));
  // Gives the original a non-empty object list, so that the empty one of the clone means
  // something.
  g->internal_set_object (vo_symbol2scm ("link"), g->self_cell ());
  g->translate_axis (2.5, Y);
  eval_text ("(define layout (vo:make-output-def))");
  g->set_layout (unsmob<Output_def> (scm_c_eval_string ("layout")));
  Grob *c = g->clone ();
  scm_permanent_object (c->unprotect_self ());
  // Changing the clone must leave the original's value at 1, although both share the same basic
  // properties and interfaces. The offset is carried over; objects and layout are not.
  c->internal_set_property (vo_symbol2scm ("test-any"), scm_from_int (2));
  EXPECT_EQ (vo_scm_write_string (get_property (g, "test-any")), "1");
  EXPECT_EQ (vo_scm_write_string (get_property (c, "test-any")), "2");
  EXPECT_TRUE (scm_is_eq (c->basic_properties (), g->basic_properties ()));
  EXPECT_TRUE (scm_is_eq (c->interfaces (), g->interfaces ()));
  EXPECT_TRUE (scm_is_null (c->object_alist ()));
  EXPECT_EQ (c->original (), g);
  EXPECT_EQ (c->layout (), nullptr);
  EXPECT_EQ (c->get_offset (Y), 2.5);
  EXPECT_NE (c->serial (), g->serial ());
}
