/*
 * Exposes the static functions of Stem and Beam to Guile, so that test cases can be written as
 * Scheme expressions over hand-built grobs. Each wrapper unwraps its grobs with g, calls one or
 * two C++ functions and turns the result back into a Scheme value. start_stems registers the
 * wrappers and then evaluates Scheme helpers that build notes, stems and beams on one shared
 * staff. check_stems runs that setup before it hands the cases to the heads fixture.
 */
#include "stems-fixture.hh"

#include "beam.hh"
#include "grob.hh"
#include "item.hh"
#include "stem.hh"
#include "vora-guile.hh"

#include <climits>

namespace
{
Grob *
g (SCM s)
{
  return unsmob<Grob> (s);
}

SCM
add_head (SCM stem, SCM head)
{
  Stem::add_head (g (stem), g (head));
  return SCM_UNSPECIFIED;
}
SCM
set_beaming (SCM stem, SCM count, SCM d)
{
  // The sign of d picks the side: -1 gives LEFT, while 0 and 1 both give RIGHT.
  Stem::set_beaming (g (stem), scm_to_int (count),
                     scm_to_int (d) < 0 ? LEFT : RIGHT);
  return SCM_UNSPECIFIED;
}
SCM
get_beaming (SCM stem, SCM d)
{
  return scm_from_int (
    Stem::get_beaming (g (stem), scm_to_int (d) < 0 ? LEFT : RIGHT));
}
SCM
multiplicity (SCM stem)
{
  Interval_t<int> const m = Stem::beam_multiplicity (g (stem));
  // An empty interval has no meaningful ends, so it becomes '(); otherwise the pair holds the
  // lowest and highest rank, as (-1 . 2) for beaming ((0 1) . (-1 2)).
  if (m.is_empty ())
    return SCM_EOL;
  return scm_cons (scm_from_int (m[LEFT]), scm_from_int (m[RIGHT]));
}
SCM
is_normal (SCM stem)
{
  return scm_from_bool (Stem::is_normal_stem (g (stem)));
}
SCM
is_invisible (SCM stem)
{
  return scm_from_bool (Stem::is_invisible (g (stem)));
}
SCM
is_valid (SCM stem)
{
  return scm_from_bool (Stem::is_valid_stem (g (stem)));
}
SCM
extremal (SCM stem)
{
  Drul_array<Grob *> e = Stem::extremal_heads (g (stem));
  // The lower head comes first; an end without a head becomes #f, so a headless stem gives (#f
  // #f).
  return scm_list_2 (e[DOWN] ? e[DOWN]->self_cell () : SCM_BOOL_F,
                     e[UP] ? e[UP]->self_cell () : SCM_BOOL_F);
}
SCM
head_positions (SCM stem)
{
  Interval const hp = Stem::head_positions (g (stem));
  return hp.is_empty () ? SCM_EOL
                        : scm_cons (scm_from_double (hp[DOWN]),
                                    scm_from_double (hp[UP]));
}
SCM
set_stem_positions (SCM stem, SCM se, SCM french)
{
  Stem::set_stem_positions (g (stem), scm_to_double (se),
                            scm_to_double (french));
  return SCM_UNSPECIFIED;
}
SCM
beam_count (SCM beam)
{
  return scm_from_int (Beam::get_beam_count (g (beam)));
}
SCM
direction_beam_count (SCM beam, SCM d)
{
  return scm_from_int (
    Beam::get_direction_beam_count (g (beam), Direction (scm_to_int (d))));
}
SCM
beam_thickness (SCM beam)
{
  return scm_from_double (Beam::get_beam_thickness (g (beam)));
}
SCM
beam_translation (SCM beam)
{
  return scm_from_double (Beam::get_beam_translation (g (beam)));
}
SCM
is_knee (SCM beam)
{
  return scm_from_bool (Beam::is_knee (g (beam)));
}
SCM
normal_stem_count (SCM beam)
{
  return scm_from_uint (Beam::normal_stem_count (g (beam)));
}
// Returns both ends of the beam as a list, first stem then last, with #f for a missing one.
SCM
first_normal_stem (SCM beam)
{
  Grob *s = Beam::first_normal_stem (g (beam));
  Grob *l = Beam::last_normal_stem (g (beam));
  return scm_list_2 (s ? s->self_cell () : SCM_BOOL_F,
                     l ? l->self_cell () : SCM_BOOL_F);
}
SCM
x_offset (SCM grob)
{
  return scm_from_double (g (grob)->get_offset (X));
}
SCM
pure_height (SCM grob)
{
  // The grob is its own reference point, and the range 0 to INT_MAX keeps the estimate from being
  // limited to some columns.
  return interval_to_scm (g (grob)->pure_y_extent (g (grob), 0, INT_MAX));
}
SCM
normal_stems (SCM beam)
{
  return Beam::calc_normal_stems (beam);
}

// The cast drops the type of f, so req must equal its number of SCM parameters; the compiler can't
// catch a mismatch.
template <class F>
void
def (char const *name, int req, F f)
{
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
start_stems ()
{
  static bool started = false;
  // Runs on every call, whereas everything below the flag test runs once per process.
  start_heads ();
  if (started)
    return;
  started = true;
  def ("stem-add-head!", 2, add_head);
  def ("set-beaming!", 3, set_beaming);
  def ("get-beaming", 2, get_beaming);
  def ("multiplicity", 1, multiplicity);
  def ("normal?", 1, is_normal);
  def ("invisible?", 1, is_invisible);
  def ("valid?", 1, is_valid);
  def ("extremal", 1, extremal);
  def ("head-positions", 1, head_positions);
  def ("set-stem-positions!", 3, set_stem_positions);
  def ("beam-count", 1, beam_count);
  def ("direction-beam-count", 2, direction_beam_count);
  def ("beam-thickness", 1, beam_thickness);
  def ("beam-translation", 1, beam_translation);
  def ("knee?", 1, is_knee);
  def ("normal-stem-count", 1, normal_stem_count);
  def ("first-and-last-normal-stem", 1, first_normal_stem);
  def ("x-offset", 1, x_offset);
  def ("pure-height", 1, pure_height);
  def ("calc-normal-stems", 1, normal_stems);
  // In beam, normal? filters the stems before they get their beam object, so that test sees them
  // still unbeamed. In stem, heads are added in list order, which decides the extremal heads when
  // two share a position.
  eval_text (R"((begin
    (vo:output-def-set-variable! (vo:grob-layout (staff '())) 'blot-diameter 0.08)
    (define five (staff '()))
    (define (note pos . props)
      (on five (item 'NoteHead (cons (cons 'staff-position pos) props))))
    (define (stem heads . props)
      (let ((s (on five (item 'Stem props))))
        (for-each (lambda (h) (stem-add-head! s h)) heads)
        s))
    (define (beam stems . props)
      (let ((b (on five (spanner 'Beam props))))
        (link b 'stems stems)
        (link b 'normal-stems (filter normal? stems))
        (for-each (lambda (s) (vo:grob-set-object! s 'beam b)) stems)
        b))
    (define (near? a b) (< (abs (- a b)) 1e-9))))");
}

void
check_stems (std::vector<Heads_case> const &cases)
{
  start_stems ();
  check_heads (cases);
}
