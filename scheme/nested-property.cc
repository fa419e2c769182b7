/*
 * Reads and rewrites alists, at one level or along a path of keys, and flattens property stacks
 * into plain alists. The tail searches return the pair where an entry sits, not the entry, so that
 * the writers can copy the pairs before it and share those after it. nalist_to_alist gathers
 * nested entries by symbol and applies them to that symbol's base value.
 */
#include "nested-property.hh"

namespace
{
// Advances a second pointer at half speed: true once the walk at PAIR has
// come round to a pair it passed before.
class Cycle_check
{
public:
  explicit Cycle_check (SCM start) : slow_ (start) {}
  // To be called once per step, with the pair the walk goes to next. The slow pointer moves on
  // every second call and stays on pairs already walked, so taking its cdr is valid. On a circular
  // list of two pairs the fourth call reports the cycle: a walk may see elements more than once
  // before it stops.
  bool cycled (SCM pair)
  {
    if ((step_ = !step_))
      return false;
    slow_ = scm_cdr (slow_);
    return scm_is_eq (slow_, pair);
  }

private:
  SCM slow_;
  bool step_ = false;
};

template <class Same>
SCM
find_tail (SCM alist, SCM end, Same same)
{
  Cycle_check cycle (alist);
  for (SCM p = alist; scm_is_pair (p) && !scm_is_eq (p, end); p = scm_cdr (p))
    {
      SCM entry = scm_car (p);
      if (scm_is_pair (entry) && same (scm_car (entry)))
        return p;
      if (cycle.cycled (scm_cdr (p)))
        break;
    }
  return SCM_BOOL_F;
}

// Whether eq? settles equality for KEY. Small integers are immediates and count here; bignums and
// reals are heap objects and need eqv?.
bool
compares_by_eq (SCM key)
{
  return scm_is_symbol (key) || SCM_IMP (key);
}
} // namespace

SCM
fast_reverse_x (SCM list, SCM tail)
{
  // Only for lists of the caller's own making: no cycle check.
  while (scm_is_pair (list))
    {
      SCM next = scm_cdr (list);
      scm_set_cdr_x (list, tail);
      tail = list;
      list = next;
    }
  return tail;
}

SCM
partial_list_copy (SCM list, SCM stop, SCM tail)
{
  SCM copy = SCM_EOL;
  Cycle_check cycle (list);
  for (SCM p = list; scm_is_pair (p) && !scm_is_eq (p, stop); p = scm_cdr (p))
    {
      copy = scm_cons (scm_car (p), copy);
      if (cycle.cycled (scm_cdr (p)))
        break;
    }
  return fast_reverse_x (copy, tail);
}

SCM
assq_tail (SCM key, SCM alist, SCM end)
{
  return find_tail (alist, end, [&] (SCM k) { return scm_is_eq (k, key); });
}

SCM
assv_tail (SCM key, SCM alist, SCM end)
{
  return find_tail (alist, end,
                    [&] (SCM k) { return scm_is_true (scm_eqv_p (k, key)); });
}

SCM
assoc_tail (SCM key, SCM alist, SCM end)
{
  if (compares_by_eq (key))
    return assq_tail (key, alist, end);
  if (scm_is_number (key))
    return assv_tail (key, alist, end);
  return find_tail (alist, end,
                    [&] (SCM k) { return scm_is_true (scm_equal_p (k, key)); });
}

// PLACE steps along the cdr fields themselves, so the first entry needs no special case: unlinking
// it stores into the caller's variable, unlinking a later one into the cdr of the pair before.
SCM
assq_pop_x (SCM key, SCM *place)
{
  Cycle_check cycle (*place);
  while (scm_is_pair (*place))
    {
      SCM pair = *place;
      SCM entry = scm_car (pair);
      if (scm_is_pair (entry) && scm_is_eq (scm_car (entry), key))
        {
          *place = scm_cdr (pair);
          return entry;
        }
      if (cycle.cycled (scm_cdr (pair)))
        break;
      place = SCM_CDRLOC (pair);
    }
  return SCM_BOOL_F;
}

SCM
evict_from_alist (SCM key, SCM alist, SCM end)
{
  SCM found = assoc_tail (key, alist, end);
  if (scm_is_false (found))
    return alist;
  // The pairs behind FOUND are shared with ALIST. A later entry with the same key stays and
  // becomes the visible one.
  return partial_list_copy (alist, found, scm_cdr (found));
}

SCM
nested_create_alist (SCM path, SCM value)
{
  if (!scm_is_pair (path))
    return value;
  return scm_acons (scm_car (path), nested_create_alist (scm_cdr (path), value),
                    SCM_EOL);
}

// At the last key the new entry goes in front of the old one and shadows it; at the keys before,
// the old entry is left out and the rebuilt one comes first. Setting (a b) to 5 in ((c . 2) (a (b
// . 1))) gives ((a (b . 5) (b . 1)) (c . 2)).
SCM
nested_property_alist (SCM alist, SCM path, SCM value)
{
  SCM key = scm_car (path);
  SCM rest = scm_cdr (path);
  if (!scm_is_pair (rest))
    return scm_acons (key, value, alist);
  SCM found = assoc_tail (key, alist, SCM_EOL);
  if (scm_is_false (found))
    return scm_acons (key, nested_create_alist (rest, value), alist);
  SCM inner = nested_property_alist (scm_cdar (found), rest, value);
  return scm_acons (key, inner,
                    partial_list_copy (alist, found, scm_cdr (found)));
}

// An empty PATH gives ALIST itself. A value on the way that is no alist leads to FALLBACK, since
// the search finds no pair to walk.
SCM
nested_property (SCM alist, SCM path, SCM fallback)
{
  for (; scm_is_pair (path); path = scm_cdr (path))
    {
      SCM found = assoc_tail (scm_car (path), alist, SCM_EOL);
      if (scm_is_false (found))
        return fallback;
      alist = scm_cdar (found);
    }
  return alist;
}

namespace
{
SCM
apply_nested (SCM value, SCM nested)
{
  // NESTED holds the entries oldest first, the order they apply in.
  for (SCM n = nested; scm_is_pair (n); n = scm_cdr (n))
    {
      SCM entry = scm_car (n);
      value = nested_property_alist (value, scm_cdar (entry), scm_cdr (entry));
    }
  return value;
}
} // namespace

// COUNT is used up by entries whose key is no symbol; at zero the walk ends and the rest of the
// stack is shared as the tail. With COUNT 1, (((a b) . 1) (a (b . 0))) parks the nested entry in
// pending, finds the base ((b . 0)) in the rest and returns ((a (b . 1) (b . 0)) (a (b . 0))).
SCM
nalist_to_alist (SCM stack, int count)
{
  if (!count)
    return stack;
  SCM result = SCM_EOL;
  SCM pending = SCM_EOL;
  Cycle_check cycle (stack);
  while (count > 0 && scm_is_pair (stack))
    {
      SCM entry = scm_car (stack);
      stack = scm_cdr (stack);
      if (cycle.cycled (stack))
        stack = SCM_EOL;
      if (!scm_is_pair (entry))
        continue;
      SCM key = scm_car (entry);
      if (!scm_is_symbol (key))
        {
          count--;
          // A key of #f drops the entry, and #t is a wrapper: (#t a . 5) stands for (a . 5). Both
          // have used up one of COUNT by now.
          if (scm_is_false (key))
            continue;
          if (scm_is_eq (key, SCM_BOOL_T))
            {
              entry = scm_cdr (entry);
              if (!scm_is_pair (entry))
                continue;
              key = scm_car (entry);
            }
        }
      if (scm_is_pair (key))
        {
          // pending maps a symbol to its nested entries. The walk meets the newest first, and
          // consing turns them into the order apply_nested needs.
          SCM sym = scm_car (key);
          SCM found = assq_tail (sym, pending, SCM_EOL);
          if (scm_is_true (found))
            scm_set_cdr_x (scm_car (found), scm_cons (entry, scm_cdar (found)));
          else
            pending = scm_acons (sym, scm_list_1 (entry), pending);
          continue;
        }
      // The symbol's own entry is the base for the nested entries met in front of it. Popping them
      // keeps them from being applied again to a deeper entry of the same symbol.
      SCM nested = assq_pop_x (key, &pending);
      if (scm_is_false (nested))
        result = scm_cons (entry, result);
      else
        result = scm_acons (key, apply_nested (scm_cdr (entry), scm_cdr (nested)),
                            result);
    }
  // What is left met no base behind it in the walked part, so the base comes from the unwalked
  // rest, or is an empty alist.
  for (; scm_is_pair (pending); pending = scm_cdr (pending))
    {
      SCM sym = scm_caar (pending);
      SCM base = assq_tail (sym, stack, SCM_EOL);
      SCM value = scm_is_true (base) ? scm_cdar (base) : SCM_EOL;
      result = scm_acons (sym, apply_nested (value, scm_cdar (pending)), result);
    }
  return fast_reverse_x (result, stack);
}

bool
is_symbol_path (SCM x)
{
  // scm_ilength gives -1 for a dotted or circular list, so the loop below runs over finite lists
  // only.
  if (scm_ilength (x) <= 0)
    return false;
  for (; scm_is_pair (x); x = scm_cdr (x))
    if (!scm_is_symbol (scm_car (x)))
      return false;
  return true;
}
