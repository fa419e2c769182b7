/*
 * Stores typed objects as two alists, and looks up, copies, prints, compares and transposes them.
 * Settings go to the mutable alist, which lookup searches first, so the immutable one can be
 * shared between an object and its copies. Comparing and transposing can recurse through nested
 * objects, so both take a Depth_guard, whose counters are shared by the whole program; printing
 * counts its depth separately.
 */
#include "prob.hh"

#include "diagnostics.hh"
#include "international.hh"
#include "music.hh"
#include "pitch.hh"
#include "smobs.hh"
#include "warn.hh"

// Set by the program option check-internal-types; the entry's definition
// wins where it is linked.
[[gnu::weak]] bool do_internal_type_checking_global = false;

char const *const Prob::type_p_name_ = "vo:prob?";

int Depth_guard::depth_ = 0;
bool Depth_guard::reported_ = false;
unsigned long Depth_guard::refusals_ = 0;

// The depth rises even when the guard refuses, because the destructor lowers it in either case.
// With limit_ at 400, the 400th nested guard is ok and the 401st is refused.
Depth_guard::Depth_guard (Diagnostics const *where)
  : ok_ (++depth_ <= limit_)
{
  if (!ok_)
    refusals_++;
  if (!ok_ && !reported_)
    {
      reported_ = true;
      if (where)
        where->non_fatal_error (_ ("music nested too deeply"));
      else
        non_fatal_error (_ ("music nested too deeply"));
    }
}

Prob::Prob (SCM type, SCM immutable_init)
{
  smobify_self ();
  type_ = type;
  immutable_property_alist_ = immutable_init;
}

Prob::Prob (Prob const &src) : Smob<Prob> (src)
{
  smobify_self ();
  type_ = src.type_;
  immutable_property_alist_ = src.immutable_property_alist_;
  // The call goes to SRC, which is fully constructed, so an override in a derived class is
  // reached. The immutable alist above is shared, not copied.
  mutable_property_alist_ = src.copy_mutable_properties ();
}

namespace
{
// The first entry for SYM; elements that are no pairs are passed over.
SCM
assq (SCM sym, SCM alist)
{
  SCM found = SCM_BOOL_F;
  vo_for_each (alist, [&] (SCM entry) {
    if (scm_is_pair (entry) && scm_is_eq (SCM_CAR (entry), sym))
      found = entry;
    return scm_is_false (found);
  });
  return found;
}
} // namespace

SCM
Prob::copy_mutable_properties () const
{
  return vo_deep_copy (mutable_property_alist_);
}

void
Prob::type_check_assignment (SCM, SCM) const
{
}

std::string
Prob::name () const
{
  SCM nm = get_property (this, "name");
  return scm_is_symbol (nm) ? vo_symbol2string (nm) : class_name ();
}

SCM
Prob::internal_get_property (SCM sym) const
{
  // A mutable entry wins even when it holds '(). A miss returns '() as well, so the result alone
  // does not tell the two apart.
  SCM s = assq (sym, mutable_property_alist_);
  if (scm_is_false (s))
    s = assq (sym, immutable_property_alist_);
  return scm_is_false (s) ? SCM_EOL : SCM_CDR (s);
}

void
Prob::internal_set_property (SCM sym, SCM value)
{
  if (do_internal_type_checking_global)
    type_check_assignment (sym, value);
  // An existing entry is changed in place, so a key set to 1 and then to 2 leaves the single entry
  // (a . 2). A key found just in the immutable alist gets a new mutable entry that shadows it.
  SCM s = assq (sym, mutable_property_alist_);
  if (scm_is_pair (s))
    SCM_SETCDR (s, value);
  else
    mutable_property_alist_
      = scm_acons (sym, value, mutable_property_alist_);
}

SCM
Prob::mark_smob () const
{
  scm_gc_mark (mutable_property_alist_);
  scm_gc_mark (type_);
  derived_mark ();
  // Guile marks the value that a mark function returns, so this list needs no call of its own.
  return immutable_property_alist_;
}

namespace
{
// Probs printed inside each other: music nested thousands deep would
// print past the end of the C stack.
int print_depth = 0;
int const max_print_depth = 200;

void
leave_print (void *)
{
  print_depth--;
}
} // namespace

int
Prob::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Prob: ", port);
  scm_display (type_, port);
  scm_puts (" class: ", port);
  scm_puts (class_name (), port);
  // This returns before the dynwind context opens, so there is none to close. An object at depth
  // 200 shows its type and class but not its alists.
  if (print_depth >= max_print_depth)
    {
      scm_puts (" ... >", port);
      return 1;
    }
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  print_depth++;
  // The handler runs on a normal end and on a throw out of scm_display alike; a throw would skip a
  // plain decrement and leave the depth too high.
  scm_dynwind_unwind_handler (leave_print, nullptr, SCM_F_WIND_EXPLICITLY);
  scm_display (mutable_property_alist_, port);
  scm_display (immutable_property_alist_, port);
  scm_dynwind_end ();
  scm_puts (" >\n", port);
  return 1;
}

namespace
{
// Whether the alists A and B hold the same entries in the same order,
// origins aside.
bool
equal_alists (SCM a, SCM b)
{
  SCM const origin = vo_symbol2scm ("origin");
  auto skip = [origin] (SCM l) {
    while (scm_is_pair (l) && scm_is_pair (SCM_CAR (l))
           && scm_is_eq (SCM_CAAR (l), origin))
      l = SCM_CDR (l);
    return l;
  };
  // Circular lists are equal only to themselves.
  auto const nothing = [] (SCM) {};
  // The loop below ends only at a non-pair or a difference, so circular lists must be sorted out
  // first.
  if (!walk_list (a, nothing) || !walk_list (b, nothing))
    return scm_is_eq (a, b);
  for (;;)
    {
      // Skipping at each step drops origins anywhere in the lists: ((a . 1) (origin . x)) equals
      // ((a . 1)).
      a = skip (a);
      b = skip (b);
      if (!scm_is_pair (a) || !scm_is_pair (b))
        return scm_is_pair (a) == scm_is_pair (b);
      SCM ea = SCM_CAR (a);
      SCM eb = SCM_CAR (b);
      if (!scm_is_pair (ea) || !scm_is_pair (eb))
        {
          if (!scm_is_true (scm_equal_p (ea, eb)))
            return false;
        }
      else if (!scm_is_eq (SCM_CAR (ea), SCM_CAR (eb))
               || !scm_is_true (scm_equal_p (SCM_CDR (ea), SCM_CDR (eb))))
        return false;
      a = SCM_CDR (a);
      b = SCM_CDR (b);
    }
}
} // namespace

SCM
Prob::equal_p (SCM sa, SCM sb)
{
  Prob const *a = unsmob<Prob> (sa);
  Prob const *b = unsmob<Prob> (sb);
  if (std::string (a->class_name ()) != b->class_name ())
    return SCM_BOOL_F;
  Depth_guard guard (dynamic_cast<Diagnostics const *> (a));
  if (!guard.ok ())
    return SCM_BOOL_T;
  return scm_from_bool (
    equal_alists (a->immutable_property_alist_, b->immutable_property_alist_)
    && equal_alists (a->mutable_property_alist_, b->mutable_property_alist_));
}

void
Prob::transpose (Pitch delta)
{
  if (scm_is_eq (get_property (this, "untransposable"), SCM_BOOL_T))
    return;
  Depth_guard guard (dynamic_cast<Diagnostics const *> (this));
  if (!guard.ok ())
    return;
  SCM const tonic = vo_symbol2scm ("tonic");
  SCM const element = vo_symbol2scm ("element");
  SCM const elements = vo_symbol2scm ("elements");
  SCM const articulations = vo_symbol2scm ("articulations");
  SCM const pitch_alist = vo_symbol2scm ("pitch-alist");
  // Entries are rewritten in place. Pitches in the immutable alist stay as they are unless they
  // are first copied over, as Stream_event::make_transposable does.
  walk_list (mutable_property_alist_, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return;
    SCM key = SCM_CAR (entry);
    SCM val = SCM_CDR (entry);
    SCM new_val = val;
    if (Pitch const *p = unsmob<Pitch> (val))
      {
        Pitch t = p->transposed (delta);
        // A tonic takes its new note name and alteration, but its octave is set to -1 whatever the
        // transposition gave.
        if (scm_is_eq (key, tonic))
          t = Pitch (-1, t.get_notename (), t.get_alteration ());
        new_val = t.smobbed_copy ();
      }
    else if (scm_is_eq (key, element))
      {
        if (Prob *child = unsmob<Prob> (val))
          child->transpose (delta);
      }
    else if (scm_is_eq (key, elements) || scm_is_eq (key, articulations))
      transpose_music_list (val, delta);
    else if (scm_is_eq (key, pitch_alist) && scm_is_pair (val))
      {
        Key_alist_fault bad;
        SCM t = transpose_key_alist (val, delta, &bad);
        if (!bad.type)
          new_val = t;
        else if (Diagnostics const *d = dynamic_cast<Diagnostics const *> (this))
          d->programming_error (_ ("malformed pitch-alist, left as it is"));
      }
    if (!scm_is_eq (new_val, val))
      SCM_SETCDR (entry, new_val);
  });
}
