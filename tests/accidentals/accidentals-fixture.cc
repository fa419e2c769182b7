// Scheme helpers of the accidental tables:
//   (note col staff octave notename alteration) a NoteHead in COL on STAFF
//     caused by a note event of that pitch;
//   (acc head [props]) an Accidental on HEAD (its cause and Y parent);
//   (add! placement acc stagger voice), (relevant placements left),
//   (split placement): the placement functions;
//   (line-start item) a copy of ITEM that begins a line;
//   (broken-tie head-left head-right pieces) a tie between two heads with
//     PIECES copies made as line breaking makes them, the last returned;
//   (fixture-font) a font without accidentals;
//   (glyphs stencil) the glyph names a stencil draws, in order.
#include "accidentals-fixture.hh"

#include "accidental-placement.hh"
#include "font-tests.hh"
#include "item.hh"
#include "spanner.hh"
#include "vora-guile.hh"

namespace
{
// A tie that can be given pieces without line breaking.
class Test_tie : public Spanner
{
public:
  using Spanner::Spanner;
  void add_piece (Spanner *p) { broken_intos_.push_back (p); }
};

SCM
add_x (SCM placement, SCM acc, SCM stagger, SCM voice)
{
  Accidental_placement::add_accidental (unsmob<Grob> (placement),
                                        unsmob<Grob> (acc),
                                        scm_is_true (stagger),
                                        scm_to_ulong (voice));
  return SCM_UNSPECIFIED;
}

SCM
grob_list (std::vector<Grob *> const &gs)
{
  SCM l = SCM_EOL;
  for (vsize i = gs.size (); i--;)
    l = scm_cons (gs[i]->self_cell (), l);
  return l;
}

SCM
relevant (SCM placements, SCM left)
{
  std::vector<Grob *> ps;
  for (SCM s = placements; scm_is_pair (s); s = scm_cdr (s))
    ps.push_back (unsmob<Grob> (scm_car (s)));
  return grob_list (
    Accidental_placement::get_relevant_accidentals (ps, unsmob<Grob> (left)));
}

SCM
split (SCM placement)
{
  std::vector<Grob *> reminders, others;
  Accidental_placement::split_accidentals (unsmob<Grob> (placement),
                                           &reminders, &others);
  return scm_cons (grob_list (reminders), grob_list (others));
}

SCM
keep (Grob *g)
{
  SCM s = g->unprotect_self ();
  scm_permanent_object (s);
  return s;
}

SCM
line_start (SCM item)
{
  return keep (unsmob<Grob> (item)->clone ());
}

SCM
broken_tie (SCM left, SCM right, SCM pieces)
{
  Test_tie *tie = new Test_tie (
    scm_list_1 (scm_cons (vo_symbol2scm ("meta"),
                          scm_list_1 (scm_list_2 (vo_symbol2scm ("interfaces"),
                                                  vo_symbol2scm ("tie-interface"))))));
  tie->set_layout (unsmob<Grob> (left)->layout ());
  tie->set_bound (LEFT, unsmob<Grob> (left));
  tie->set_bound (RIGHT, unsmob<Grob> (right));
  SCM tie_scm = keep (tie);
  SCM last = tie_scm;
  for (int i = scm_to_int (pieces); i > 0; i--)
    {
      Spanner *p = static_cast<Spanner *> (tie->clone ());
      tie->add_piece (p);
      last = keep (p);
    }
  return last;
}

SCM
fixture_font ()
{
  static SCM font = load_font (fixture ("fixture-full"))->self_cell ();
  return font;
}
} // namespace

void
start_accidentals ()
{
  static bool started = false;
  if (started)
    return;
  started = true;
  start_heads ();
  scm_c_define_gsubr ("add!", 4, 0, 0, reinterpret_cast<scm_t_subr> (add_x));
  scm_c_define_gsubr ("relevant", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (relevant));
  scm_c_define_gsubr ("split", 1, 0, 0, reinterpret_cast<scm_t_subr> (split));
  scm_c_define_gsubr ("line-start", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (line_start));
  scm_c_define_gsubr ("broken-tie", 3, 0, 0,
                      reinterpret_cast<scm_t_subr> (broken_tie));
  scm_c_define_gsubr ("fixture-font", 0, 0, 0,
                      reinterpret_cast<scm_t_subr> (fixture_font));
  scm_c_eval_string (R"((begin
    (define (note col staff octave notename alteration . props)
      (let ((h (in col (on staff (item 'NoteHead
                                       (append props
                                               `((staff-position . ,(+ (* 7 octave) notename))))))))
            (ev (vo:make-stream-event
                 (vo:make-event-class 'note-event)
                 `((pitch . ,(vo:make-pitch octave notename alteration))
                   (duration . ,(vo:make-duration 2 0))))))
        (vo:grob-set-property! h 'cause ev)
        h))
    (define (acc head . props)
      (let ((a (item 'Accidental (if (null? props) '() (car props)))))
        (vo:grob-set-property! a 'cause head)
        (vo:grob-set-parent! a 1 head)
        a))
    (define (glyphs st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((and (pair? x) (eq? (car x) 'named-glyph)) (list (caddr x)))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define (x-ext g) (round3 (vo:grob-extent g g 0)))))");
}

void
check_accidentals (std::vector<Heads_case> const &cases)
{
  start_accidentals ();
  check_heads (cases);
}
