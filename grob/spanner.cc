/*
 * Holds the two end items of a spanner and cuts the spanner into pieces that each lie on one line.
 * do_break_processing clones the original for the stretches between breaks, gives the clones
 * bounds that lie on a line, and stores them in broken_intos_ on the original, sorted by line and
 * numbered through break_index_. find_broken_piece, broken_neighbor and calc_normalized_endpoints
 * depend on that order. The rest works from the bounds, such as spacing rods, time and length,
 * beside a cache of pure properties filled on request.
 */
#include "spanner.hh"

#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "rod.hh"
#include "system.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <cstring>
#include <limits>

void
Spanner_pieces::grow ()
{
  vsize const n = capacity_ ? 2 * capacity_ : 4;
  // Scanned and cleared; the old block is left to the collector.
  Spanner **fresh
    = static_cast<Spanner **> (scm_gc_malloc (n * sizeof (Spanner *), "pieces"));
  // With nothing stored there may be no old block to copy from.
  if (size_)
    std::memcpy (fresh, data_, size_ * sizeof (Spanner *));
  data_ = fresh;
  capacity_ = n;
}

Spanner::Spanner (SCM basic_props) : Grob (basic_props) {}

Spanner::Spanner (Spanner const &src) : Preinit_Spanner (), Grob (src) {}

void
Spanner::set_bound (Direction d, Grob *g)
{
  if (!g)
    {
      programming_error ("no grob given as bound");
      return;
    }
  // The grob decides through a virtual call, and on refusal the old bound stays. The cast below
  // relies on the answer: a grob that accepts must be an Item.
  if (!g->internal_set_as_bound_of_spanner (this, d))
    {
      programming_error (_f ("cannot set %s as bound of %s", g->name (),
                             name ()));
      return;
    }
  Item *i = static_cast<Item *> (g);
  spanned_drul_[d > 0 ? 1 : 0] = i;
  if (d == LEFT && !dynamic_cast<System *> (this))
    {
      Grob *xp = get_parent (X);
      // The left bound also becomes the X parent, unless a spanner already holds that place.
      // Systems are left out altogether.
      if (!xp || !to_spanner (xp))
        set_parent (i, X);
    }
}

void
add_bound_item (Spanner *s, Grob *g)
{
  // The first accepted grob becomes the left bound; later ones replace the right bound, so the
  // last grob accepted ends the spanner.
  if (!s->get_bound (LEFT))
    s->set_bound (LEFT, g);
  else
    s->set_bound (RIGHT, g);
}

namespace
{
int
column_rank (Item const *i)
{
  Paper_column *c = i ? i->get_column () : nullptr;
  return c ? c->get_rank () : 0;
}

// Whether B stands on a column after the end of ROOT, the whole score's
// line: the musical column of the last moment follows the command column
// that ends the score and lies in no line.
bool
past_the_end (System *root, Item const *b)
{
  Item *end = root ? root->get_bound (RIGHT) : nullptr;
  // Strictly greater: a bound on the end column itself still belongs to the score.
  return end && column_rank (b) > column_rank (end);
}

int
system_rank (Grob const *g)
{
  System *s = g ? g->get_system () : nullptr;
  return s ? s->get_rank () : 0;
}
} // namespace

Interval_t<int>
Spanner::spanned_rank_interval () const
{
  return Interval_t<int> (column_rank (spanned_drul_[0]),
                          column_rank (spanned_drul_[1]));
}

System *
Spanner::get_system () const
{
  Item *l = spanned_drul_[0];
  Item *r = spanned_drul_[1];
  if (!l || !r)
    return nullptr;
  System *s = l->get_system ();
  // Ends on different lines also give null, which lets do_break_processing go on to cut the
  // spanner.
  return s == r->get_system () ? s : nullptr;
}

bool
Spanner::less (Spanner *const &a, Spanner *const &b)
{
  return system_rank (a) < system_rank (b);
}

Grob *
Spanner::find_broken_piece (System *line) const
{
  if (broken_intos_.empty () || !line)
    return nullptr;
  int const r = line->get_rank ();
  // The binary search needs the pieces sorted by system rank, as do_break_processing leaves them.
  // Rank 0 also stands for no line, hence the final comparison of the systems themselves.
  auto it = std::lower_bound (
    broken_intos_.begin (), broken_intos_.end (), r,
    [] (Spanner *p, int rank) { return system_rank (p) < rank; });
  if (it != broken_intos_.end () && system_rank (*it) == r
      && (*it)->get_system () == line)
    return *it;
  return nullptr;
}

Spanner *
Spanner::broken_neighbor (Direction d) const
{
  Spanner const *o = to_spanner (original ());
  if (!o)
    return nullptr;
  // Signed arithmetic, so that stepping LEFT from piece 0 gives -1 and thus null, and doesn't wrap
  // around. With three pieces, RIGHT from piece 2 gives 3, which is null as well.
  long const k = static_cast<long> (break_index_) + d;
  if (k < 0 || k >= static_cast<long> (o->broken_intos_.size ()))
    return nullptr;
  return o->broken_intos_[k];
}

void
Spanner::set_my_columns ()
{
  for (Direction d : {LEFT, RIGHT})
    {
      Item *b = get_bound (d);
      // A bound on no line may have copies on either side of a break. The left end takes the RIGHT
      // copy, which begins a line, and the right end takes the LEFT copy, which ends one.
      if (b && !b->get_system ())
        if (Item *p = b->find_prebroken_piece (-d))
          set_bound (d, p);
    }
}

void
Spanner::do_break_processing ()
{
  Item *left = spanned_drul_[0];
  Item *right = spanned_drul_[1];
  // A spanner that already lies on one line or has been broken is left as it is, so broken_intos_
  // isn't filled twice.
  if (!left || !right || !is_live () || get_system () || is_broken ())
    return;

  // What starts past the end has no line to be drawn on; what ends there
  // ends with the score.
  System *root = get_root_system (this);
  if (past_the_end (root, left))
    return;
  if (past_the_end (root, right))
    right = root->get_bound (RIGHT);

  // With both ends on one item, a copy of the item that lies on a line gets a piece of its own, so
  // up to two come out: one at the end of a line and one at the beginning of a line.
  if (left == right)
    {
      for (Direction d : {LEFT, RIGHT})
        {
          Item *p = left->find_prebroken_piece (d);
          if (!p)
            {
              // A bound on no column at all was dropped, or the score has
              // no columns: said already (see below).
              if (left->get_column ())
                programming_error ("no broken bound");
              continue;
            }
          System *line = p->get_system ();
          if (!line)
            continue;
          Spanner *piece = static_cast<Spanner *> (clone ());
          piece->set_bound (LEFT, p);
          piece->set_bound (RIGHT, p);
          line->typeset_grob (piece);
          broken_intos_.push_back (piece);
        }
    }
  else
    {
      std::vector<Item *> breaks;
      // N breaks between the ends make N + 2 entries and N + 1 candidate pieces: with two breaks,
      // left to first, first to second, second to right.
      breaks.push_back (left);
      if (root)
        for (Item *c : root->broken_col_range (left, right))
          breaks.push_back (c);
      breaks.push_back (right);

      Interval_t<int> allowed;
      // Starts from the full range and narrows it to the columns covered by those parents that are
      // spanners; a piece that reaches beyond is left out below.
      allowed.set_full ();
      for (Axis a : {X, Y})
        if (Spanner *parent = to_spanner (get_parent (a)))
          allowed.intersect (parent->spanned_rank_interval ());

      for (vsize i = 1; i < breaks.size (); i++)
        {
          Item *a = breaks[i - 1];
          Item *b = breaks[i];
          // A break column appears once in the list but serves two pieces: as A it gives the copy
          // that begins a line, as B the copy that ends one.
          if (!a->get_system ())
            a = a->find_prebroken_piece (RIGHT);
          if (!b->get_system ())
            b = b->find_prebroken_piece (LEFT);
          if (!a || !b)
            {
              // Bounds on no column at all: the score has no columns, or
              // the bounds were dropped past a time step's budget; either
              // has been said.
              if (breaks[i - 1]->get_column () && breaks[i]->get_column ())
                programming_error ("bounds of this piece aren't breakable.");
              continue;
            }
          if (!allowed.contains (column_rank (a))
              || !allowed.contains (column_rank (b)))
            {
              programming_error (
                _f ("Spanner `%s' is not fully contained in parent spanner."
                    "  Ignoring orphaned part",
                    name ()));
              continue;
            }
          Spanner *piece = static_cast<Spanner *> (clone ());
          piece->set_bound (LEFT, a);
          piece->set_bound (RIGHT, b);
          System *line = a->get_system ();
          if (line && line == b->get_system ())
            {
              line->typeset_grob (piece);
              broken_intos_.push_back (piece);
            }
          else
            {
              programming_error ("bounds of spanner are invalid");
              // A paper column the clone was bound to may already list it, so it is killed and not
              // just dropped.
              piece->suicide ();
            }
        }
    }
  // Numbering follows sorting, since break_index_ must equal the position in broken_intos_ for
  // broken_neighbor and calc_normalized_endpoints.
  std::stable_sort (broken_intos_.begin (), broken_intos_.end (), less);
  for (vsize i = 0; i < broken_intos_.size (); i++)
    broken_intos_[i]->break_index_ = i;
}

Interval_t<Moment>
Spanner::spanned_time () const
{
  return spanned_time_interval (spanned_drul_[0], spanned_drul_[1]);
}

double
Spanner::spanner_length () const
{
  // X-positions wins if it is a pair of reals in order; next come the X entries of the bound
  // infos, and last the coordinates of the bounds.
  SCM xp = get_property (this, "X-positions");
  if (scm_is_pair (xp) && scm_is_real (scm_car (xp))
      && scm_is_real (scm_cdr (xp)))
    {
      double const l = scm_to_double (scm_car (xp));
      double const r = scm_to_double (scm_cdr (xp));
      if (l <= r)
        return r - l;
    }
  SCM x = vo_symbol2scm ("X");
  SCM ri = robust_assq (x, get_property (this, "right-bound-info"));
  SCM li = robust_assq (x, get_property (this, "left-bound-info"));
  // An inverted start: with neither info present, 1 > -1 holds below and the bounds' own
  // coordinates are used.
  Interval ends (1, -1);
  if (scm_is_pair (li) && scm_is_real (scm_cdr (li)))
    ends[LEFT] = scm_to_double (scm_cdr (li));
  if (scm_is_pair (ri) && scm_is_real (scm_cdr (ri)))
    ends[RIGHT] = scm_to_double (scm_cdr (ri));
  if (ends[LEFT] > ends[RIGHT])
    {
      for (Direction d : {LEFT, RIGHT})
        if (Item *b = get_bound (d))
          ends[d] = b->relative_coordinate (nullptr, X);
      if (ends[LEFT] > ends[RIGHT])
        programming_error ("spanner with negative length");
    }
  return ends.length ();
}

// The cache: SYM -> (START, END as one integer) -> value; a lookup
// makes nothing.
namespace
{
SCM
range_key (vsize start, vsize end)
{
  if (start <= UINT32_MAX && end <= UINT32_MAX)
    return scm_from_uint64 ((uint64_t (start) << 32) | uint64_t (end));
  return scm_logior (scm_ash (scm_from_size_t (start), scm_from_int (64)),
                     scm_from_size_t (end));
}
} // namespace

SCM
Spanner::get_cached_pure_property (SCM sym, vsize start, vsize end)
{
  if (SCM_UNBNDP (pure_property_cache_))
    return SCM_UNDEFINED;
  SCM const ranges = scm_hashq_ref (pure_property_cache_, sym, SCM_BOOL_F);
  if (scm_is_false (ranges))
    return SCM_UNDEFINED;
  // The handle is asked for and not the value, so a cached #f differs from no entry. Lookup by
  // hashv compares integers by value, also those too big for an immediate.
  SCM h = scm_hashv_get_handle (ranges, range_key (start, end));
  return scm_is_pair (h) ? scm_cdr (h) : SCM_UNDEFINED;
}

void
Spanner::cache_pure_property (SCM sym, vsize start, vsize end, SCM value)
{
  if (SCM_UNBNDP (pure_property_cache_))
    pure_property_cache_ = scm_c_make_hash_table (5);
  SCM ranges = scm_hashq_ref (pure_property_cache_, sym, SCM_BOOL_F);
  if (scm_is_false (ranges))
    {
      ranges = scm_c_make_hash_table (17);
      scm_hashq_set_x (pure_property_cache_, sym, ranges);
    }
  scm_hashv_set_x (ranges, range_key (start, end), value);
}

VO_MAKE_SCHEME_CALLBACK (Spanner, set_spacing_rods, 1);
SCM
Spanner::set_spacing_rods (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    return SCM_UNSPECIFIED;
  SCM m_scm = get_property (me, "minimum-length");
  SCM a_scm = get_property (me, "minimum-length-after-break");
  // One of the two lengths is enough to go on. A missing minimum-length counts as 0; without
  // minimum-length-after-break the plain minimum also serves after a break.
  if (!scm_is_number (m_scm) && !scm_is_number (a_scm))
    return SCM_UNSPECIFIED;
  double const m = scm_is_real (m_scm) ? scm_to_double (m_scm) : 0.0;
  double const a = scm_is_real (a_scm) ? scm_to_double (a_scm) : 0.0;
  Item *l = me->get_bound (LEFT);
  Item *r = me->get_bound (RIGHT);
  if (!l || !r)
    return SCM_UNSPECIFIED;
  System *root = get_root_system (me);
  std::vector<Item *> cols;
  if (root)
    cols = root->broken_col_range (l->get_column (), r->get_column ());
  if (!cols.empty ())
    {
      // With columns to break at in between, the first part needs room up to the line end at the
      // first of them, and the last part from the line start at the last.
      Rod rod;
      rod.item_drul_[LEFT] = l;
      rod.item_drul_[RIGHT] = cols.front ()->find_prebroken_piece (LEFT);
      rod.distance_ = m;
      rod.add_to_cols ();
      rod.item_drul_[LEFT] = cols.back ()->find_prebroken_piece (RIGHT);
      rod.item_drul_[RIGHT] = r;
      // With M 5 and A 8 the distance grows by 3.
      if (scm_is_number (a_scm))
        rod.distance_ += a - m;
      rod.add_to_cols ();
    }
  Rod rod;
  rod.item_drul_[LEFT] = l;
  rod.item_drul_[RIGHT] = r;
  rod.distance_ = m;
  rod.add_to_cols ();
  // If the right bound has a copy that ends a line, the minimum holds for that copy too.
  if (Item *eol = r->find_prebroken_piece (LEFT))
    {
      rod.item_drul_[RIGHT] = eol;
      rod.add_to_cols ();
    }
  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Spanner, kill_zero_spanned_time, 1);
SCM
Spanner::kill_zero_spanned_time (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    return SCM_UNSPECIFIED;
  Item *l = me->get_bound (LEFT);
  // Originals have direction 0 and are left alone; the test is for spanners that begin at a copy
  // made for a break.
  if (l && l->break_status_dir ())
    {
      Interval_t<Moment> t = me->spanned_time ();
      // Grace time before the left end would otherwise count as length: from 1 with grace part
      // -1/8 to 1 the span is 1/8 of grace; with the part cleared it is 0 and the spanner dies.
      t[LEFT].grace_part_ = Rational (0);
      if (t.length () == Moment (0))
        me->suicide ();
    }
  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Spanner, calc_normalized_endpoints, 1);
SCM
Spanner::calc_normalized_endpoints (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    return SCM_EOL;
  Spanner *o = to_spanner (me->original ());
  if (!o)
    o = me;
  if (o->broken_intos_.empty ())
    {
      SCM r = scm_cons (vo_from_double (0), vo_from_double (1));
      set_property (o, "normalized-endpoints", r);
      return r;
    }
  std::vector<Interval> ivs;
  double t = 0;
  // Lays the pieces end to end. Lengths 30 and 10 give (0, 30) and (30, 40), and after division by
  // the total of 40, (0, 0.75) and (0.75, 1).
  for (Spanner *p : o->broken_intos_)
    {
      double const len = p->spanner_length ();
      ivs.push_back (Interval (t, t + len));
      t += len;
    }
  SCM result = SCM_EOL;
  vsize const n = ivs.size ();
  for (vsize i = 0; i < n; i++)
    {
      Interval iv = ivs[i];
      // Pieces without length share the line equally.
      if (t == 0)
        iv = Interval (double (i) / n, double (i + 1) / n);
      else if (!iv.is_empty ())
        iv = Interval (iv[LEFT] / t, iv[RIGHT] / t);
      SCM pair = interval_to_scm (iv);
      // Stored on the other pieces too, so one call serves the whole spanner.
      set_property (o->broken_intos_[i], "normalized-endpoints", pair);
      if (i == me->break_index_)
        result = pair;
    }
  return result;
}

VO_MAKE_SCHEME_CALLBACK (Spanner, bounds_width, 1);
SCM
Spanner::bounds_width (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me || !me->get_bound (LEFT) || !me->get_bound (RIGHT))
    return interval_to_scm (Interval (0, 0));
  Item *l = me->get_bound (LEFT);
  Item *r = me->get_bound (RIGHT);
  Grob *common = l->common_refpoint (r, X);
  if (common)
    common = common->common_refpoint (me, X);
  // The result is relative to the spanner: bounds at 12 and 30 with the spanner at 10 give (2,
  // 20).
  double const x = me->relative_coordinate (common, X);
  return interval_to_scm (Interval (l->relative_coordinate (common, X) - x,
                                    r->relative_coordinate (common, X) - x));
}

ADD_INTERFACE (Spanner,
               "Some objects are horizontally spanned between objects.  For"
               " example, slurs, beams, ties, etc.  These grobs form a subtype"
               " called @code{Spanner}.  All spanners have two span points"
               " (these must be @code{Item} objects), one on the left and one"
               " on the right.  The left bound is also the X@tie{}reference"
               " point of the spanner.",
               "normalized-endpoints minimum-length minimum-length-after-break"
               " spanner-broken spanner-id to-barline ");
