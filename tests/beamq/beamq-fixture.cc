/*
 * Turns the internal state of a beam quanting run into plain Scheme data, so that tables of Scheme
 * expressions can check it. Small converters build pairs, lists and alist entries, and four
 * primitives use them or hand out grobs. check_beamq binds those primitives and the Scheme helpers
 * on its first call, then passes every table to check_heads. The bindings, the column and the
 * scorer count live as long as the process, so successive tables share them.
 */
#include "beamq-fixture.hh"

#include "beam-quanting.hh"
#include "grob.hh"
#include "spanner.hh"
#include "vora-guile.hh"

#include <cmath>

namespace
{
SCM
drul (Drul_array<double> d)
{
  return scm_cons (scm_from_double (d[LEFT]), scm_from_double (d[RIGHT]));
}

SCM
interval (Interval const &i)
{
  return scm_cons (scm_from_double (i[LEFT]), scm_from_double (i[RIGHT]));
}

SCM
doubles (std::vector<double> const &v)
{
  SCM l = SCM_EOL;
  // The test reads i before the decrement, so the body sees size - 1 down to 0 and an empty vector
  // gives the empty list. Consing from the back keeps the order: {1, 2} conses 2, then 1, giving
  // (1.0 2.0).
  for (std::size_t i = v.size (); i--;)
    l = scm_cons (scm_from_double (v[i]), l);
  return l;
}

SCM
entry (char const *key, SCM value)
{
  return scm_cons (scm_from_utf8_symbol (key), value);
}

// Anything but a pair of reals becomes the empty interval (+inf, -inf), the same value the tests
// pass to ask for a search without a proposal.
Drul_array<double>
proposal (SCM p)
{
  return real_pair_or (p, Drul_array<double> (INFINITY, -INFINITY));
}

// Constructs the problem and lists its candidates, but runs no scorer itself. Only #t itself turns
// alignment on; any other value, even a true one, leaves it off.
SCM
quant_problem (SCM beam, SCM prop, SCM align)
{
  Beam_scoring_problem p (unsmob<Grob> (beam), proposal (prop),
                          scm_is_eq (align, SCM_BOOL_T));
  SCM segments = SCM_EOL;
  // Each entry is (count . (left . right)), which Scheme prints flattened: level 0 from 0 to 4
  // reads (0 0.0 . 4.0).
  for (std::size_t i = p.segments_.size (); i--;)
    segments = scm_cons (scm_cons (scm_from_int (p.segments_[i].vertical_count),
                                   interval (p.segments_[i].horizontal)),
                         segments);
  SCM collisions = SCM_EOL;
  for (std::size_t i = p.collisions_.size (); i--;)
    {
      Beam_collision const &c = p.collisions_[i];
      collisions = scm_cons (scm_list_4 (scm_from_double (c.x_), interval (c.y_),
                                         scm_from_double (c.base_penalty_),
                                         interval (c.beam_y_)),
                             collisions);
    }
  // The candidates are generated only to be counted for the grid entry, for example 16 left ends
  // by 16 right ends make 256.
  std::vector<Beam_configuration> configs;
  p.generate_quants (&configs);
  // scm_list_n takes arguments until SCM_UNDEFINED, so that marker must stay last when entries are
  // added.
  SCM fields = scm_list_n (
    entry ("unquanted", drul (p.unquanted_y_)),
    entry ("musical-dy", scm_from_double (p.musical_dy_)),
    entry ("x-span", scm_from_double (p.x_span_)),
    entry ("knee", scm_from_bool (p.is_knee_)),
    entry ("xstaff", scm_from_bool (p.is_xstaff_)),
    entry ("normal-count", scm_from_size_t (p.normal_stem_count_)),
    entry ("edge-counts", scm_cons (scm_from_int (p.edge_beam_counts_[LEFT]),
                                    scm_from_int (p.edge_beam_counts_[RIGHT]))),
    entry ("edge-dirs", scm_cons (scm_from_int (p.edge_dirs_[LEFT]),
                                  scm_from_int (p.edge_dirs_[RIGHT]))),
    entry ("quant-ranges", scm_cons (interval (p.quant_range_[LEFT]),
                                     interval (p.quant_range_[RIGHT]))),
    entry ("radius", scm_from_double (p.staff_radius_)),
    entry ("translation", scm_from_double (p.beam_translation_)),
    entry ("stem-x", doubles (p.stem_xpositions_)),
    entry ("stem-end", doubles (p.stem_ypositions_)),
    entry ("y-offsets", doubles (p.y_offsets_)),
    entry ("segments", segments), entry ("collisions", collisions),
    entry ("grid", scm_from_size_t (configs.size ())), SCM_UNDEFINED);
  return fields;
}

SCM
quant_parameters (SCM beam)
{
  Beam_quant_parameters q;
  q.fill (unsmob<Grob> (beam));
  // The values carry no names, so callers know them by position alone: a parameter inserted in the
  // middle shifts all that follow.
  return doubles ({q.secondary_beam_demerit, q.stem_length_demerit_factor,
                   q.region_size, q.beam_eps, q.stem_length_limit_penalty,
                   q.damping_direction_penalty, q.musical_direction_factor,
                   q.hint_direction_penalty, q.ideal_slope_factor,
                   q.round_to_zero_slope, q.collision_penalty,
                   q.collision_padding, q.horizontal_inter_quant_penalty,
                   q.stem_collision_factor});
}

// A beam that breaks into pieces made by hand: each a copy of it, listed
// among its broken pieces.
struct Broken_beam : Spanner
{
  using Spanner::Spanner;
  Spanner *add_piece ()
  {
    Spanner *p = static_cast<Spanner *> (clone ());
    broken_intos_.push_back (p);
    return p;
  }
};

// Only the pieces are returned; the whole beam stays reachable through C++ alone.
SCM
broken_beam (SCM like, SCM props, SCM count)
{
  SCM def = scm_assq_ref (scm_c_eval_string ("all-grob-descriptions"),
                          scm_from_utf8_symbol ("Beam"));
  // PROPS stand ahead of the defaults, so a lookup that takes the first match finds them. Without
  // a Beam description, PROPS are all there is.
  Broken_beam *whole = new Broken_beam (
    scm_append (scm_list_2 (props, scm_is_false (def) ? SCM_EOL : def)));
  Output_def *layout = unsmob<Grob> (like)->layout ();
  whole->set_layout (layout);
  // Swaps the grob's own protection for a permanent one, so the collector cannot take it once this
  // function returns.
  scm_permanent_object (whole->unprotect_self ());
  SCM pieces = SCM_EOL;
  for (int i = scm_to_int (count); i--;)
    {
      Spanner *p = whole->add_piece ();
      p->set_layout (layout);
      SCM cell = p->unprotect_self ();
      scm_permanent_object (cell);
      pieces = scm_cons (cell, pieces);
    }
  // Consing put the last piece first; reversing restores the order in which add_piece filled
  // broken_intos_.
  return scm_reverse (pieces);
}

SCM
score_count ()
{
  return scm_from_int64 (Beam_scoring_problem::score_count ());
}

// The cast hides the signature of F from the compiler, so REQ must equal its number of SCM
// parameters; there are no optional or rest arguments.
template <class F>
void
def (char const *name, int req, F f)
{
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
check_beamq (std::vector<Heads_case> const &cases)
{
  static bool started = false;
  // Must precede the definitions below, which use column, stem, note and beam from the stems
  // fixture.
  start_stems ();
  if (!started)
    {
      started = true;
      def ("quant-problem", 3, quant_problem);
      def ("quant-parameters", 1, quant_parameters);
      def ("score-count", 0, score_count);
      def ("broken-beam", 3, broken_beam);
      // In qstem and qbeam the caller's props come before the defaults, so a case can override
      // damping or beaming. For example, (two 3.5 4.5) makes stems at 0 and 4 with stem-info (3.5
      // 2.5) and (4.5 2.5).
      eval_text (R"((begin
  (define col (column 0))
  (define (qstem pos x ideal shortest . props)
    (in col (apply stem (list (note pos))
             (append props
                     `((X-offset . ,x) (stem-info . (,ideal ,shortest))
                       (direction . 1) (duration-log . 3)
                       (beaming . ((0) . (0))))))))
  (define (qbeam stems . props)
    (in col (with-normal-stems (apply beam stems
             (append props
                     '((X-positions . (0 . 4)) (X-offset . 0) (direction . 1)
                       (beam-thickness . 0.48) (damping . 1)
                       (beam-segments . (((vertical-count . 0)
                                          (horizontal . (0 . 4)))))))))))
  ;; The beam's own normal stems, in place of those the stems fixture
  ;; links beside them.
  (define (with-normal-stems b)
    (vo:grob-set-object! b 'normal-stems (vo:beam::calc-normal-stems b))
    b)
  (define (two ideal-l ideal-r . props)
    (apply qbeam (list (qstem 0 0 ideal-l 2.5) (qstem 0 4 ideal-r 2.5)) props))
  #t))");
    }
  check_heads (cases);
}
