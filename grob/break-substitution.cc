// Break substitution: every link of a grob is replaced by the version of
// the linked grob that lies on the same line (or side of a break).

#include "break-substitution.hh"
#include "grob-array.hh"
#include "item.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
// Deeper values are kept as they are: score code can store anything.
int const max_nesting = 1000;

// Casts by the virtual kind of the grob: every grob passes here several
// times, and comparing class information compares class names.
Item *
cast_item (Grob *g)
{
  return g ? g->as_item () : nullptr;
}

Spanner *
cast_spanner (Grob *g)
{
  return g ? g->as_spanner () : nullptr;
}

System *
cast_system (Grob *g)
{
  if (!g)
    return nullptr;
  std::type_info const &t = typeid (*g);
  if (t == typeid (System))
    return static_cast<System *> (g);
  if (t == typeid (Item) || t == typeid (Paper_column) || t == typeid (Spanner))
    return nullptr;
  return dynamic_cast<System *> (g);
}

Interval_t<int>
rank_point (System const *s)
{
  return Interval_t<int> (s->get_rank (), s->get_rank ());
}
} // namespace

Interval_t<int>
item_system_range (Item *it)
{
  if (System *s = it->get_system ())
    return rank_point (s);
  Interval_t<int> sr;
  for (Direction d : {LEFT, RIGHT})
    if (Item *bi = it->find_prebroken_piece (d))
      if (System *s = bi->get_system ())
        sr.add_point (s->get_rank ());
  return sr;
}

Interval_t<int>
spanner_system_range (Spanner *sp)
{
  if (System *s = sp->get_system ())
    return rank_point (s);
  Interval_t<int> rv;
  Spanner_pieces const &pieces = sp->broken_intos ();
  if (!pieces.empty ())
    {
      System *f = pieces.front ()->get_system ();
      System *l = pieces.back ()->get_system ();
      if (f && l)
        rv = Interval_t<int> (f->get_rank (), l->get_rank ());
    }
  return rv;
}

namespace
{
// The system range of G, not a spanner.
Interval_t<int>
non_spanner_system_range (Grob *g)
{
  if (Item *i = cast_item (g))
    return item_system_range (i);
  return Interval_t<int> ();
}
} // namespace

Interval_t<int>
grob_system_range (Grob *g)
{
  if (Spanner *s = cast_spanner (g))
    return spanner_system_range (s);
  if (Item *i = cast_item (g))
    return item_system_range (i);
  return Interval_t<int> ();
}

namespace
{
// Calls F with the rank of each line on which spanner S can stand in for
// itself after break substitution: its own line or those of its pieces.
// On any other line it substitutes to nothing.
template <class F>
void
for_each_line_rank (Spanner *s, F f)
{
  if (System *sys = s->get_system ())
    f (sys->get_rank ());
  for (Spanner *p : s->broken_intos ())
    if (System *sys = p->get_system ())
      f (sys->get_rank ());
}

// Adds index J of spanner S to the slots of its lines (rank - FIRST), each
// once; slots keep ascending order when J ascends.
void
add_to_line_slots (std::vector<std::vector<vsize>> *slots, int first,
                   Spanner *s, vsize j)
{
  for_each_line_rank (s, [&] (int r) {
    long const k = long (r) - first;
    if (k < 0 || vsize (k) >= slots->size ())
      return;
    std::vector<vsize> &slot = (*slots)[vsize (k)];
    if (slot.empty () || slot.back () != j)
      slot.push_back (j);
  });
}
} // namespace

namespace
{
// G->find_broken_piece (LINE) for a G known to lie elsewhere: an item's
// own line is not walked to again.
Grob *
other_piece (Grob *g, System *line)
{
  if (Item *it = cast_item (g))
    {
      for (Direction d : {LEFT, RIGHT})
        if (Item *p = it->find_prebroken_piece (d))
          if (p->get_system () == line)
            return p;
      return nullptr;
    }
  return g->find_broken_piece (line);
}
} // namespace

Grob *
substitute_grob (SCM criterion, Grob *g)
{
  if (scm_is_integer (criterion))
    {
      if (!g)
        return nullptr;
      if (!scm_is_eq (criterion, scm_from_int (-1))
          && !scm_is_eq (criterion, scm_from_int (0))
          && !scm_is_eq (criterion, scm_from_int (1)))
        return g;
      int const d = scm_to_int (criterion);
      Item *it = cast_item (g);
      if (!it || it->break_status_dir () == d || d == 0)
        return g;
      return it->find_prebroken_piece (static_cast<Direction> (d));
    }
  if (!g)
    return nullptr;
  if (Grob *cg = unsmob<Grob> (criterion))
    {
      System *line = cast_system (cg);
      if (g->get_system () != line)
        {
          g = other_piece (g, line);
          if (!g)
            return nullptr;
        }
      if (!line)
        return g;
      if (g->common_refpoint (line, X) && g->common_refpoint (line, Y))
        return g;
      return nullptr;
    }
  if (!g->get_system ())
    return g;
  return other_piece (g, nullptr);
}

namespace
{
SCM
substitute_value (SCM criterion, SCM src, int depth)
{
  if (Grob *g = unsmob<Grob> (src))
    {
      Grob *s = substitute_grob (criterion, g);
      return s ? s->self_cell () : SCM_UNDEFINED;
    }
  if (depth > max_nesting && (scm_is_vector (src) || scm_is_pair (src)))
    {
      programming_error ("link nested too deeply for break substitution,"
                         " kept as it is");
      return src;
    }
  if (scm_is_vector (src))
    {
      size_t const n = scm_c_vector_length (src);
      SCM nv = scm_c_make_vector (n, SCM_EOL);
      for (size_t i = 0; i < n; i++)
        {
          SCM v = substitute_value (criterion, scm_c_vector_ref (src, i),
                                    depth + 1);
          // A dropped grob leaves '(): no undefined value enters data.
          scm_c_vector_set_x (nv, i, SCM_UNBNDP (v) ? SCM_EOL : v);
        }
      return nv;
    }
  if (!scm_is_pair (src))
    return src;

  // The tail is walked in a loop; a cycle ends the walk, its rest kept.
  SCM head = SCM_EOL;
  SCM *tail = &head;
  SCM slow = src;
  SCM s = src;
  bool advance_slow = false;
  while (scm_is_pair (s))
    {
      SCM v = substitute_value (criterion, scm_car (s), depth + 1);
      if (!SCM_UNBNDP (v))
        {
          *tail = scm_cons (v, SCM_EOL);
          tail = SCM_CDRLOC (*tail);
        }
      s = scm_cdr (s);
      if (advance_slow)
        slow = scm_cdr (slow);
      advance_slow = !advance_slow;
      if (scm_is_eq (s, slow))
        break;
    }
  if (scm_is_pair (s))
    *tail = s;
  else
    *tail = substitute_value (criterion, s, depth + 1);
  if (SCM_UNBNDP (*tail))
    *tail = SCM_EOL;
  return head;
}
} // namespace

SCM
do_break_substitution (SCM criterion, SCM value)
{
  return substitute_value (criterion, value, 0);
}

namespace
{
// The substitution of a grob's own list, when it is a proper list of
// entries under distinct keys: the entries take their new values in place
// (arrays are filtered in place as below), the cells of dropped ones are
// left out.  While it runs the grob holds no links, as below.
bool
substitute_in_place (SCM criterion, SCM *dest)
{
  SCM const alist = *dest;
  if (scm_ilength (alist) < 0)
    return false;
  for (SCM p = alist; scm_is_pair (p); p = SCM_CDR (p))
    {
      SCM const e = SCM_CAR (p);
      if (!scm_is_pair (e))
        return false;
      for (SCM q = SCM_CDR (p); scm_is_pair (q); q = SCM_CDR (q))
        if (scm_is_pair (SCM_CAR (q)) && scm_is_eq (SCM_CAAR (q), SCM_CAR (e)))
          return false;
    }
  *dest = SCM_EOL;
  bool dropped = false;
  for (SCM p = alist; scm_is_pair (p); p = SCM_CDR (p))
    {
      SCM const e = SCM_CAR (p);
      SCM const val = SCM_CDR (e);
      SCM nv = val;
      if (Grob_array *ga = unsmob<Grob_array> (val))
        ga->filter_map_assign2 (*ga, substitute_grob, criterion);
      else
        nv = do_break_substitution (criterion, val);
      dropped = dropped || SCM_UNBNDP (nv);
      SCM_SETCDR (e, nv);
    }
  SCM result = alist;
  for (SCM *tail = &result; dropped && scm_is_pair (*tail);)
    if (SCM_UNBNDP (SCM_CDAR (*tail)))
      *tail = SCM_CDR (*tail);
    else
      tail = SCM_CDRLOC (*tail);
  *dest = result;
  return true;
}
} // namespace

void
substitute_object_alist (SCM criterion, SCM alist, SCM *dest)
{
  if (scm_is_eq (alist, *dest) && substitute_in_place (criterion, dest))
    return;
  SCM old = *dest;
  *dest = SCM_EOL;
  SCM result = SCM_EOL;
  SCM *tail = &result;
  vo_for_each (alist, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return;
    SCM sym = scm_car (entry);
    SCM val = scm_cdr (entry);
    SCM nv;
    if (Grob_array *ga = unsmob<Grob_array> (val))
      {
        SCM handle = scm_assq (sym, old);
        SCM target = SCM_BOOL_F;
        if (scm_is_pair (handle) && unsmob<Grob_array> (scm_cdr (handle)))
          target = scm_cdr (handle);
        else
          target = Grob_array::make_array ();
        Grob_array *tga = unsmob<Grob_array> (target);
        tga->set_ordered (ga->ordered ());
        tga->filter_map_assign2 (*ga, substitute_grob, criterion);
        nv = target;
      }
    else
      nv = do_break_substitution (criterion, val);
    if (!SCM_UNBNDP (nv))
      {
        *tail = scm_cons (scm_cons (sym, nv), SCM_EOL);
        tail = SCM_CDRLOC (*tail);
      }
  });
  *dest = result;
}

void
Grob::substitute_object_links (SCM criterion, SCM alist)
{
  alist_rewrites_++;
  substitute_object_alist (criterion, alist, &object_alist_);
  object_keys_ = 0;
  for (SCM s = object_alist_; scm_is_pair (s); s = SCM_CDR (s))
    if (scm_is_pair (SCM_CAR (s)))
      note_key (&object_alist_, SCM_CAAR (s));
}

void
Grob::handle_prebroken_dependencies ()
{
  if (Grob *o = original ())
    {
      Item *it = cast_item (this);
      int const d = it ? it->break_status_dir () : 0;
      substitute_object_links (scm_from_int (d), o->object_alist ());
    }
}

void
Grob::handle_broken_dependencies ()
{
  Spanner *sp = cast_spanner (this);
  if (sp && original ())
    return;
  if (sp)
    {
      // Entries are handed on one by one; the alist stays as it is.
      SCM alist = object_alist_;
      vo_for_each (alist, [&] (SCM entry) {
        if (scm_is_pair (entry))
          sp->substitute_one_mutable_property (scm_car (entry),
                                               scm_cdr (entry));
      });
    }
  System *system = get_system ();
  if (system && is_live () && common_refpoint (system, X)
      && common_refpoint (system, Y))
    substitute_object_links (system->self_cell (), object_alist_);
  else if (cast_system (this))
    substitute_object_links (SCM_UNDEFINED, object_alist_);
  else
    suicide ();
}

void
Grob::fixup_refpoint ()
{
  for (Axis a : {X, Y})
    {
      Grob *p = get_parent (a);
      if (!p)
        continue;
      Grob *np = p;
      System *s = get_system ();
      if (s && s != p->get_system ())
        np = p->find_broken_piece (s);
      Item *me_i = cast_item (this);
      Item *p_i = cast_item (p);
      if (me_i && p_i && me_i->break_status_dir () != p_i->break_status_dir ())
        {
          Direction d = me_i->break_status_dir ();
          np = d ? p_i->find_prebroken_piece (d) : p;
        }
      dim_cache_[a].parent_ = np;
    }
}

namespace
{
// For an ordered array of a spanner over several lines: the indices of
// the items that can lie on each line (by their system ranges, in array
// order) and of the spanners that can (by their own line or those of
// their pieces).  Each line then looks at its own grobs only, in the
// order of the array.
struct Line_buckets
{
  int first_ = 0;
  std::vector<std::vector<vsize>> items_;
  std::vector<std::vector<vsize>> spanners_;

  bool fill (Spanner *me, Grob_array const *ga)
  {
    Interval_t<int> const range = spanner_system_range (me);
    if (range.is_empty ())
      return false;
    first_ = range[LEFT];
    items_.assign (vsize (range.length ()) + 1, {});
    spanners_.assign (items_.size (), {});
    for (vsize j = 0; j < ga->size (); j++)
      {
        Grob *g = ga->grob (j);
        if (!g)
          continue;
        if (Spanner *s = cast_spanner (g))
          {
            add_to_line_slots (&spanners_, first_, s, j);
            continue;
          }
        Interval_t<int> sr = non_spanner_system_range (g);
        sr.intersect (range);
        if (!sr.is_empty ())
          for (int r = sr[LEFT]; r <= sr[RIGHT]; r++)
            items_[vsize (r - first_)].push_back (j);
      }
    return true;
  }

  // The grobs of line RANK substituted into OUT, in array order; false
  // when the line is outside the spanner's range.
  bool substitute (int rank, SCM crit, Grob_array const *ga,
                   Grob_vector *out) const
  {
    long const k = long (rank) - first_;
    if (k < 0 || vsize (k) >= items_.size ())
      return false;
    std::vector<vsize> const &items = items_[vsize (k)];
    std::vector<vsize> const &spanners = spanners_[vsize (k)];
    out->clear ();
    vsize a = 0;
    vsize b = 0;
    while (a < items.size () || b < spanners.size ())
      {
        vsize const j = (b == spanners.size ()
                         || (a < items.size () && items[a] < spanners[b]))
                          ? items[a++]
                          : spanners[b++];
        if (Grob *s = substitute_grob (crit, ga->grob (j)))
          out->push_back (s);
      }
    out->shrink_to_fit ();
    return true;
  }
};
} // namespace

void
Spanner::substitute_one_mutable_property (SCM sym, SCM val)
{
  Grob_array *ga = unsmob<Grob_array> (val);
  if (ga && fast_substitute_grob_array (sym, ga))
    return;
  Line_buckets buckets;
  bool const bucketed = ga && ga->size () >= 15 && broken_intos_.size () > 1
                        && buckets.fill (this, ga);
  for (Spanner *piece : broken_intos_)
    {
      System *line = piece->get_system ();
      SCM crit = line ? line->self_cell () : SCM_UNDEFINED;
      if (ga)
        {
          SCM target = piece->internal_get_object (sym);
          if (!unsmob<Grob_array> (target))
            {
              target = Grob_array::make_array ();
              piece->internal_set_object (sym, target);
            }
          Grob_array *tga = unsmob<Grob_array> (target);
          tga->set_ordered (ga->ordered ());
          if (!(bucketed && line && tga != ga
                && buckets.substitute (line->get_rank (), crit, ga,
                                       &tga->array_reference ())))
            tga->filter_map_assign2 (*ga, substitute_grob, crit);
        }
      else
        {
          SCM nv = do_break_substitution (crit, val);
          // An undefined result is not stored: the property reads '().
          if (!SCM_UNBNDP (nv))
            piece->internal_set_object (sym, nv);
        }
    }
}

namespace
{
struct Substitution_entry
{
  Grob *grob_;
  // An item's own line, null for spanners and items without one.
  System *line_;
  int left_;
  int right_;

  void set (Grob *g, System *line, Interval_t<int> sr)
  {
    grob_ = g;
    line_ = line;
    if (sr.is_empty ())
      left_ = 1, right_ = -1;
    else
      left_ = sr[LEFT], right_ = sr[RIGHT];
  }
};

// Reused between the calls of one pass; holds pointers during one call
// only.
std::vector<Substitution_entry> fast_buffer;
} // namespace

void
release_substitution_buffers ()
{
  std::vector<Substitution_entry> ().swap (fast_buffer);
}

bool
Spanner::fast_substitute_grob_array (SCM sym, Grob_array *grob_array)
{
  vsize const len = grob_array->size ();
  if (grob_array->ordered () || len < 15)
    return false;
  if (fast_buffer.size () < len)
    fast_buffer.resize (len);

  Interval_t<int> const system_range = spanner_system_range (this);
  vsize spanner_index = len;
  vsize item_index = 0;
  for (vsize i = 0; i < len; i++)
    {
      Grob *g = grob_array->grob (i);
      if (!g)
        continue;
      Spanner *const sp = cast_spanner (g);
      System *own = nullptr;
      Interval_t<int> sr;
      if (sp)
        sr = spanner_system_range (sp);
      else if (Item *it = cast_item (g))
        {
          own = it->get_system ();
          sr = own ? rank_point (own) : item_system_range (it);
        }
      sr.intersect (system_range);
      vsize idx = sp ? --spanner_index : item_index++;
      fast_buffer[idx].set (g, own, sr);
    }
  std::stable_sort (fast_buffer.begin (), fast_buffer.begin () + item_index,
                    [] (Substitution_entry const &a,
                        Substitution_entry const &b) {
                      return a.left_ < b.left_;
                    });

  int const first = system_range.is_empty () ? 0 : system_range[LEFT];
  vsize const slots
    = system_range.is_empty () ? 1 : vsize (system_range.length ()) + 1;
  std::vector<std::pair<long, long>> item_slots (slots,
                                                 {long (len), 0});
  for (vsize j = 0; j < item_index; j++)
    for (int r = fast_buffer[j].left_; r <= fast_buffer[j].right_; r++)
      {
        long const k = long (r) - first;
        if (k < 0 || vsize (k) >= slots)
          continue;
        item_slots[k].first = std::min (item_slots[k].first, long (j));
        item_slots[k].second = std::max (item_slots[k].second, long (j));
      }
  std::vector<std::vector<vsize>> spanner_slots (slots);
  for (vsize j = spanner_index; j < len; j++)
    add_to_line_slots (&spanner_slots, first,
                       static_cast<Spanner *> (fast_buffer[j].grob_), j);

  for (Spanner *piece : broken_intos_)
    {
      System *line = piece->get_system ();
      SCM crit = line ? line->self_cell () : SCM_UNDEFINED;
      // Slots by the piece's line, so pieces after a missing one keep
      // their own grobs.
      long const k = line ? long (line->get_rank ()) - first : -1;
      SCM target = piece->internal_get_object (sym);
      if (!unsmob<Grob_array> (target))
        {
          target = Grob_array::make_array ();
          piece->internal_set_object (sym, target);
        }
      Grob_array *tga = unsmob<Grob_array> (target);
      tga->set_ordered (false);
      Grob_vector &out = tga->array_reference ();
      if (k >= 0 && vsize (k) < slots)
        {
          for (long j = item_slots[k].first; j <= item_slots[k].second; j++)
            {
              Substitution_entry const &e = fast_buffer[j];
              // An item on the piece's line stays if it hangs from it, as
              // substitute_grob finds without walking to the line again.
              if (line && e.line_ == line)
                {
                  if (e.grob_->common_refpoint (line, X)
                      && e.grob_->common_refpoint (line, Y))
                    out.push_back (e.grob_);
                }
              else if (Grob *s = substitute_grob (crit, e.grob_))
                out.push_back (s);
            }
          for (vsize j : spanner_slots[vsize (k)])
            if (Grob *s = substitute_grob (crit, fast_buffer[j].grob_))
              out.push_back (s);
        }
      else
        for (vsize j = spanner_index; j < len; j++)
          if (Grob *s = substitute_grob (crit, fast_buffer[j].grob_))
            out.push_back (s);
    }
  return true;
}
