/*
 * Exposes the native slur code to Scheme, so that tables of Scheme expressions can build slurs and
 * read back how they are scored. Grobs arrive as SCM values and are unwrapped by g; results go
 * back as rounded numbers, pairs and lists. Views that need scoring state fill a fresh
 * Slur_score_state from the slur on each call, so nothing computed for one table entry is reused
 * by the next. check_slurs binds the procedures and the Scheme helpers once, then hands its cases
 * to the heads checker.
 */
#include "slurs-fixture.hh"

#include "engraver.hh"
#include "grob.hh"
#include "note-column.hh"
#include "slur-configuration.hh"
#include "slur-scoring.hh"
#include "slur.hh"
#include "spanner.hh"
#include "vora-guile.hh"

#include <cmath>

namespace
{
Grob *
g (SCM s)
{
  return unsmob<Grob> (s);
}

// Rounds by scaling: 1.23456 becomes 1235 / 1000 = 1.235. A tiny negative such as -0.0004 keeps
// its sign and comes out as -0.0, which does not print like 0.0.
SCM
num (double x)
{
  // Three decimals, so tables read plainly.
  if (!std::isfinite (x))
    return scm_from_double (x);
  return scm_from_double (std::round (x * 1000) / 1000);
}

SCM
offset (Offset o)
{
  return scm_cons (num (o[X]), num (o[Y]));
}

SCM
add_column (SCM slur, SCM col)
{
  Slur::add_column (g (slur), g (col));
  return SCM_UNSPECIFIED;
}

SCM
add_extra (SCM slur, SCM obj)
{
  Slur::add_extra_encompass (g (slur), g (obj));
  return SCM_UNSPECIFIED;
}

SCM
nc_add_head (SCM col, SCM head)
{
  Note_column::add_head (g (col), g (head));
  return SCM_UNSPECIFIED;
}

SCM
nc_set_stem (SCM col, SCM stem)
{
  Note_column::set_stem (g (col), g (stem));
  return SCM_UNSPECIFIED;
}

SCM
params (SCM slur)
{
  Slur_score_parameters p;
  p.fill (g (slur));
  // Tables identify these values by position alone, so reordering the entries changes what
  // slur-params means.
  double const v[] = {
    static_cast<double> (p.region_size), p.head_encompass_penalty,
    p.stem_encompass_penalty, p.edge_attraction_factor, p.same_slope_penalty,
    p.steeper_slope_factor, p.non_horizontal_penalty, p.max_slope,
    p.max_slope_factor, p.extra_object_collision_penalty,
    p.accidental_collision, p.free_slur_distance, p.free_head_distance,
    p.extra_encompass_collision_distance, p.extra_encompass_free_distance,
    p.gap_to_staffline_inside, p.gap_to_staffline_outside,
    p.absolute_closeness_measure, p.edge_slope_exponent,
    p.close_to_edge_length, p.head_slur_distance_max_ratio,
    p.head_slur_distance_factor, p.encompass_object_range_overshoot,
    p.slur_tie_extrema_min_distance, p.slur_tie_extrema_min_distance_penalty};
  SCM out = SCM_EOL;
  // 24 is the last index of v and must follow its length: too large reads past the array, too
  // small drops the last values. Consing from the back leaves the list in array order.
  for (int i = 24; i >= 0; i--)
    out = scm_cons (num (v[i]), out);
  return out;
}

SCM
sym (char const *s)
{
  return scm_from_utf8_symbol (s);
}

SCM
state (SCM slur)
{
  Slur_score_state st;
  st.fill (g (slur));
  // Only an invalid state has a valid key. Looking up valid therefore gives #f in both cases,
  // while dir is #f only for an invalid one.
  if (!st.valid)
    return scm_list_1 (scm_cons (sym ("valid"), SCM_BOOL_F));
  SCM enc = SCM_EOL;
  // The test comes before the decrement, so the unsigned index never wraps inside the body: size 3
  // visits 2, 1, 0, and size 0 visits nothing.
  for (vsize i = st.encompass_infos.size (); i-- > 0;)
    {
      Encompass_info const &e = st.encompass_infos[i];
      enc = scm_cons (scm_list_3 (num (e.x), num (e.stem_y), num (e.head_y)),
                      enc);
    }
  SCM extra = SCM_EOL;
  for (vsize i = st.extra_encompass_infos.size (); i-- > 0;)
    {
      Extra_collision_info const &e = st.extra_encompass_infos[i];
      // The vertical extent is reduced to its length, so a shift of the object alone does not show
      // here.
      extra = scm_cons (scm_list_3 (num (e.index), num (e.penalty),
                                    num (e.extents[Y].length ())),
                        extra);
    }
  // scm_list_n reads arguments until SCM_UNDEFINED; new entries must go before that terminator.
  return scm_list_n (
    scm_cons (sym ("dir"), scm_from_int (st.dir)),
    scm_cons (sym ("broken"), scm_from_bool (st.broken)),
    scm_cons (sym ("heads-dy"), num (st.heads_dy)),
    scm_cons (sym ("share-beam"), scm_from_bool (st.ends_share_beam)),
    scm_cons (sym ("end-beamed"), scm_from_bool (st.end_beamed)),
    scm_cons (sym ("base"), scm_list_2 (offset (st.base_attachments[LEFT]),
                                        offset (st.base_attachments[RIGHT]))),
    scm_cons (sym ("configs"), scm_from_size_t (st.configurations.size ())),
    scm_cons (sym ("encompass"), enc), scm_cons (sym ("extra"), extra),
    SCM_UNDEFINED);
}

SCM
end_ys (SCM slur)
{
  Slur_score_state st;
  st.fill (g (slur));
  if (!st.valid)
    return SCM_BOOL_F;
  Drul_array<double> const ys = st.get_y_attachment_range ();
  return scm_cons (num (ys[LEFT]), num (ys[RIGHT]));
}

SCM
configs (SCM slur)
{
  Slur_score_state st;
  st.fill (g (slur));
  SCM out = SCM_EOL;
  for (vsize i = st.configurations.size (); i-- > 0;)
    {
      Slur_configuration const *c = st.configurations[i];
      // The index is the one stored in the candidate, not its place in the vector.
      out = scm_cons (scm_list_3 (scm_from_size_t (c->index),
                                  offset (c->attachments[LEFT]),
                                  offset (c->attachments[RIGHT])),
                      out);
    }
  return out;
}

// The score and card of a candidate from attachments (lx . ly) and
// (rx . ry), after its curve and every scorer.
SCM
score (SCM slur, SCM left, SCM right)
{
  Slur_score_state st;
  // Set before fill, so the setting already holds while the state is being built.
  st.keeps_cards = true;
  st.fill (g (slur));
  if (!st.valid)
    return SCM_BOOL_F;
  Slur_configuration *c = Slur_configuration::new_config (
    Drul_array<Offset> (from_scm<Offset> (left), from_scm<Offset> (right)), 0);
  c->keeps_card = true;
  st.configurations.push_back (c);
  // The slur's shape settings, as the search reads them.
  SCM const ratio = get_property (st.slur, "ratio");
  SCM const limit = get_property (st.slur, "height-limit");
  double const r_0 = scm_is_real (ratio) ? scm_to_double (ratio) : 0.33;
  // The limit counts staff spaces: 2.0 with a staff space of 1.5 gives 3.0. The ratio is passed on
  // unscaled.
  double const h_inf
    = (scm_is_real (limit) ? scm_to_double (limit) : 2.0) * st.staff_space;
  c->generate_curve (st, r_0, h_inf, st.generate_avoid_offsets ());
  // Scorers run one at a time; stopping before done would report a partial score.
  while (!c->done ())
    c->run_next_scorer (st);
  return scm_list_2 (num (c->score), vo_string2scm (c->score_card));
}

SCM
acknowledge_extra (SCM obj, SCM open, SCM ending)
{
  std::vector<Grob *> o, e;
  // The walk ends at the first non-pair, so the empty list gives an empty vector.
  for (SCM s = open; scm_is_pair (s); s = scm_cdr (s))
    o.push_back (g (scm_car (s)));
  for (SCM s = ending; scm_is_pair (s); s = scm_cdr (s))
    e.push_back (g (scm_car (s)));
  Slur::auxiliary_acknowledge_extra_object (Grob_info (nullptr, g (obj)), o, e);
  return SCM_UNSPECIFIED;
}

SCM
count ()
{
  return scm_from_int64 (Slur_configuration::score_count ());
}

// The cast discards the signature, so the compiler cannot check req: it must equal the number of
// SCM parameters of f, as 3 does for score.
template <class F>
void
def (char const *name, int req, F f)
{
  scm_c_define_gsubr (name, req, 0, 0, reinterpret_cast<scm_t_subr> (f));
}
} // namespace

void
check_slurs (std::vector<Heads_case> const &cases)
{
  // Lasts for the whole process: later calls skip the definitions, and all tables share the same
  // root.
  static bool started = false;
  start_stems ();
  if (!started)
    {
      started = true;
      def ("slur-add-column!", 2, add_column);
      def ("slur-add-extra!", 2, add_extra);
      def ("nc-add-head!", 2, nc_add_head);
      def ("nc-set-stem!", 2, nc_set_stem);
      def ("slur-params", 1, params);
      def ("slur-state", 1, state);
      def ("slur-configs", 1, configs);
      def ("slur-end-ys", 1, end_ys);
      def ("slur-score", 3, score);
      def ("acknowledge-extra", 3, acknowledge_extra);
      def ("score-count", 0, count);
      // The root is made while this text is evaluated, so column must be bound by then. In ncol a
      // single position is wrapped into a list, and only #f omits the stem, since 0 counts as true
      // in Scheme. Each use of st computes the whole state again.
      eval_text (R"((begin
        (define root (column 0))
        (define (ncol rank x pos dir . props)
          (let* ((pc (in root (column rank)))
                 (c (on five (in pc (item 'NoteColumn props))))
                 (hs (map note (if (list? pos) pos (list pos)))))
            (vo:grob-translate-axis! pc x 0)
            (for-each (lambda (h) (nc-add-head! c h)) hs)
            (if dir
                (nc-set-stem! c (stem hs (cons 'direction dir))))
            c))
        (define (aslur cols . props)
          (let ((s (on five (in root (spanner 'Slur props)))))
            (for-each (lambda (c) (slur-add-column! s c)) cols)
            s))
        (define (st slur key) (assq-ref (slur-state slur) key))))");
    }
  check_heads (cases);
}
