// The property engine of grobs: raw, evaluated, pure and object reads,
// callbacks cached on first read, and the chains of callbacks.

#include "grob.hh"

#include "entry-internal.hh"
#include "grob-interface.hh"
#include "input.hh"
#include "international.hh"
#include "music.hh"
#include "nested-property.hh"
#include "profile.hh"
#include "program-option.hh"
#include "unpure-pure-container.hh"
#include "vora-imports.hh"
#include "vora-modules.hh"
#include "warn.hh"

#include <gc/gc.h>

#include <cstdint>
#include <cstring>

namespace Vora
{
// Defined by the data files; #f where they are not loaded.
Scm_variable grob_compose_function (module, "grob::compose-function",
                                    SCM_BOOL_F);
Scm_variable grob_offset_function (module, "grob::offset-function",
                                   SCM_BOOL_F);
} // namespace Vora

namespace
{
// The entries found in definition lists, by list and key: a grob reads
// the same keys of its definition over and over, and the lists are long
// and never change.  The slots lie in scanned memory, so a list and its
// entry stay alive while a slot names them (until the next request).
struct Definition_lookup
{
  SCM alist;
  SCM sym;
  SCM handle;
};
constexpr int lookup_bits = 12;
Definition_lookup *definition_lookups = nullptr;

void
clear_definition_lookups ()
{
  if (definition_lookups)
    std::memset (static_cast<void *> (definition_lookups), 0,
                 sizeof (Definition_lookup) << lookup_bits);
}

// robust_assq (SYM, ALIST) for an immutable ALIST.
SCM
definition_assq (SCM sym, SCM alist)
{
  if (!scm_is_pair (alist))
    return SCM_BOOL_F;
  if (!definition_lookups)
    {
      std::size_t const size = sizeof (Definition_lookup) << lookup_bits;
      definition_lookups
        = static_cast<Definition_lookup *> (GC_MALLOC_UNCOLLECTABLE (size));
      if (!definition_lookups)
        return robust_assq (sym, alist);
      clear_definition_lookups ();
    }
  std::uintptr_t const key
    = (SCM_UNPACK (alist) >> 4) ^ (SCM_UNPACK (sym) * 0x9E3779B97F4A7C15u);
  Definition_lookup &slot
    = definition_lookups[(key * 0x9E3779B97F4A7C15u) >> (64 - lookup_bits)];
  if (scm_is_eq (slot.alist, alist) && scm_is_eq (slot.sym, sym))
    return slot.handle;
  SCM const handle = robust_assq (sym, alist);
  slot.alist = alist;
  slot.sym = sym;
  slot.handle = handle;
  return handle;
}

// The procedures that overrides gave as grob properties, weakly, with the
// place of the latest one; #f before the first.
Protected_scm callback_origins (SCM_BOOL_F);

// The place of a grob callback's messages: its grob's cause, else where
// the callback was given.
struct Callback_place final : Diagnostics
{
  Callback_place (Grob const *g, SCM proc) : grob_ (g), proc_ (proc) {}
  Input const *origin () const override
  {
    if (Input const *o = grob_ ? grob_->origin () : nullptr)
      return o;
    SCM const table = callback_origins;
    if (scm_is_false (table))
      return nullptr;
    return unsmob<Input> (scm_hashq_ref (table, proc_, SCM_BOOL_F));
  }

private:
  Grob const *grob_;
  SCM proc_;
};

// Fresh symbols can chain reads without end on the native stack; past
// this depth a read gives '() with one error.
constexpr int max_callback_depth = 400;
int callback_depth = 0;
bool depth_reported = false;

void
reset_request_state ()
{
  // A fatal throw may have skipped the frames that count down.
  callback_depth = 0;
  depth_reported = false;
  modification_callback = SCM_BOOL_F;
  cache_callback = SCM_BOOL_F;
  clear_definition_lookups ();
  callback_origins = SCM_BOOL_F;
  running_callback_place = nullptr;
}

void
init_request_reset ()
{
  add_request_reset (reset_request_state);
}
Scm_init_func_adder const request_reset_adder (init_request_reset);

// True, after one error at G, when callbacks are nested too deeply to
// run one more.
bool
too_deep (Grob const *g)
{
  if (callback_depth < max_callback_depth)
    return false;
  if (!depth_reported)
    {
      depth_reported = true;
      std::string const text
        = _f ("grob property callbacks nested too deeply (more than %s levels)",
              std::to_string (max_callback_depth).c_str ());
      if (g)
        g->non_fatal_error (text);
      else
        non_fatal_error (text);
    }
  return true;
}

// Calls the user's PROC with GROB (and START and END, when given) for G,
// under the depth limit: '() past it, and after an error (reported where
// it happened).
SCM
nested_call (Grob const *g, SCM proc, SCM grob, SCM start = SCM_UNDEFINED,
             SCM end = SCM_UNDEFINED)
{
  if (too_deep (g))
    return SCM_EOL;
  callback_depth++;
  Callback_place const where (g, proc);
  struct Running
  {
    Diagnostics const *outer = running_callback_place;
    ~Running () { running_callback_place = outer; }
  } const running;
  running_callback_place = &where;
  SCM value = SCM_UNBNDP (start)
                ? call_user_procedure_1 (&where, proc, grob)
                : call_user_procedure_3 (&where, proc, grob, start, end);
  if (!--callback_depth)
    depth_reported = false;
  return SCM_UNBNDP (value) ? SCM_EOL : value;
}

bool
is_container (SCM x)
{
  return Unpure_pure_container::is_smob (x);
}

bool
checking_types ()
{
  return do_internal_type_checking_global;
}
} // namespace

void
note_callback_origin (SCM proc, Input const *where)
{
  if (!where)
    return;
  if (scm_is_false (callback_origins))
    callback_origins = scm_make_weak_key_hash_table (scm_from_int (31));
  scm_hashq_set_x (callback_origins, proc, where->smobbed_copy ());
}

unsigned long Grob::alist_rewrites_ = 0;

SCM
robust_assq (SCM sym, SCM alist)
{
  // The hottest walk of the engine: a plain loop, two cells a turn, with
  // a second pointer at half speed that ends a cycle.
  SCM slow = alist;
  SCM p = alist;
  while (scm_is_pair (p))
    {
      SCM entry = SCM_CAR (p);
      if (scm_is_pair (entry) && scm_is_eq (SCM_CAR (entry), sym))
        return entry;
      p = SCM_CDR (p);
      if (!scm_is_pair (p))
        break;
      entry = SCM_CAR (p);
      if (scm_is_pair (entry) && scm_is_eq (SCM_CAR (entry), sym))
        return entry;
      p = SCM_CDR (p);
      slow = SCM_CDR (slow);
      if (scm_is_eq (slow, p))
        break;
    }
  return SCM_BOOL_F;
}

SCM
interval_to_scm (Interval const &i)
{
  return scm_cons (vo_from_double (i[LEFT]), vo_from_double (i[RIGHT]));
}

SCM
calculation_in_progress_marker ()
{
  return vo_symbol2scm ("calculation-in-progress");
}

SCM
Grob::internal_get_property_data (SCM sym) const
{
  SCM handle = SCM_BOOL_F;
  if (mutable_keys_ & key_bit (sym))
    handle = scm_sloppy_assq (sym, mutable_property_alist_);
  if (scm_is_pair (handle))
    return SCM_CDR (handle);
  if (fallbacks_ && (key_bit (sym) & fallback_keys_))
    {
      SCM const fallback = fallback_property (sym);
      if (!scm_is_null (fallback))
        return fallback;
    }

  handle = definition_assq (sym, immutable_property_alist_);
  if (!scm_is_pair (handle))
    return SCM_EOL;
  SCM value = SCM_CDR (handle);
  if (checking_types ())
    {
      if (!vo_is_procedure (value) && !is_container (value))
        type_check_assignment (sym, value, vo_symbol2scm ("backend-type?"));
      check_interfaces_for_property (this, sym);
    }
  return value;
}

SCM
Grob::internal_get_property (SCM sym) const
{
  SCM value = internal_get_property_data (sym);
  if (Unpure_pure_container const *c = unsmob<Unpure_pure_container> (value))
    value = c->unpure_part ();
  if (vo_is_procedure (value))
    return try_callback_on_alist (
      const_cast<SCM *> (&mutable_property_alist_), sym, value);
  return value;
}

SCM
Grob::try_callback_on_alist (SCM *alist, SCM sym, SCM proc) const
{
  if (too_deep (this))
    return SCM_EOL;

  SCM const marker = calculation_in_progress_marker ();
  // As scm_assq_set_x, keeping the entry: the first of SYM in *ALIST.
  SCM handle = may_hold_key (alist, sym) ? scm_sloppy_assq (sym, *alist)
                                         : SCM_BOOL_F;
  if (scm_is_pair (handle))
    SCM_SETCDR (handle, marker);
  else
    {
      *alist = scm_acons (sym, marker, *alist);
      handle = SCM_CAR (*alist);
    }
  note_key (alist, sym);
  unsigned long const rewrites = alist_rewrites_;

  // After an error '() is cached.
  SCM value = vo_is_procedure (proc) ? nested_call (this, proc, self_cell ())
                                     : SCM_EOL;

  if (!scm_is_eq (value, SCM_UNSPECIFIED))
    {
      // Entries added meanwhile went in front: with nothing removed the
      // entry is still SYM's first, where the value belongs.
      if (rewrites == alist_rewrites_)
        set_value_on_handle (handle, sym, value);
      else
        internal_set_value_on_alist (alist, sym, value);
      return value;
    }

  SCM again;
  if (alist == &mutable_property_alist_)
    again = internal_get_property_data (sym);
  else
    {
      SCM handle = scm_sloppy_assq (sym, *alist);
      again = scm_is_pair (handle) ? SCM_CDR (handle) : SCM_EOL;
    }
  if (scm_is_eq (again, marker))
    {
      alist_rewrites_++;
      *alist = scm_assq_remove_x (*alist, sym);
      if (alist == &mutable_property_alist_)
        const_cast<Grob *> (this)->note_removed (sym);
      return marker;
    }
  if (!scm_is_null (again))
    programming_error (_f ("%s.%s changed from inside callback",
                           name ().c_str (),
                           vo_symbol2string (sym).c_str ()));
  return again;
}

void
Grob::check_stored_value (SCM sym, SCM value) const
{
  if (!vo_is_procedure (value) && !is_container (value)
      && !scm_is_eq (value, calculation_in_progress_marker ()))
    type_check_assignment (sym, value, vo_symbol2scm ("backend-type?"));
  check_interfaces_for_property (this, sym);
}

void
Grob::internal_set_value_on_alist (SCM *alist, SCM sym, SCM value) const
{
  if (!is_live ())
    return;
  if (checking_types ())
    check_stored_value (sym, value);
  *alist = assq_set (alist, sym, value);
  note_key (alist, sym);
}

void
Grob::set_value_on_handle (SCM handle, SCM sym, SCM value) const
{
  if (!is_live ())
    return;
  if (checking_types ())
    check_stored_value (sym, value);
  SCM_SETCDR (handle, value);
}

void
Grob::internal_set_property (SCM sym, SCM value)
{
  internal_set_value_on_alist (&mutable_property_alist_, sym, value);
}

void
Grob::internal_del_property (SCM sym)
{
  alist_rewrites_++;
  mutable_property_alist_ = scm_assq_remove_x (mutable_property_alist_, sym);
  note_removed (sym);
}

SCM
Grob::internal_get_object (SCM sym) const
{
  if (profile_property_accesses)
    note_property_access (&grob_property_lookup_table, sym);

  if (!(object_keys_ & key_bit (sym)))
    return SCM_EOL;
  SCM handle = scm_sloppy_assq (sym, object_alist_);
  if (!scm_is_pair (handle))
    return SCM_EOL;
  SCM value = SCM_CDR (handle);
  // A container reads as its unpure part would.
  if (Unpure_pure_container const *c = unsmob<Unpure_pure_container> (value))
    value = c->unpure_part ();
  if (vo_is_procedure (value))
    return try_callback_on_alist (const_cast<SCM *> (&object_alist_), sym,
                                  value);
  return value;
}

void
Grob::internal_set_object (SCM sym, SCM value)
{
  if (!is_live ())
    return;
  object_alist_ = assq_set (&object_alist_, sym, value);
  note_key (&object_alist_, sym);
}

SCM
call_pure_function (SCM value, Grob const *g, vsize start, vsize end)
{
  Unpure_pure_container const *c = unsmob<Unpure_pure_container> (value);
  if (!c)
    return vo_is_procedure (value) ? SCM_BOOL_F : value;
  if (!c->has_pure_part ())
    {
      SCM unpure = c->unpure_part ();
      if (!vo_is_procedure (unpure))
        return unpure;
      return nested_call (g, unpure, g->self_cell ());
    }
  SCM pure = c->pure_part ();
  if (!vo_is_procedure (pure))
    return pure;
  return nested_call (g, pure, g->self_cell (), to_scm (start), to_scm (end));
}

SCM
Grob::internal_get_pure_property (SCM sym, vsize start, vsize end) const
{
  SCM value = internal_get_property_data (sym);
  if (vo_is_procedure (value))
    return call_pure_function (value, this, start, end);
  Unpure_pure_container const *c = unsmob<Unpure_pure_container> (value);
  if (!c)
    return value;
  if (!c->has_pure_part ())
    return internal_get_property (sym);
  return call_pure_function (value, this, start, end);
}

SCM
Grob::internal_get_maybe_pure_property (SCM sym, bool pure, vsize start,
                                        vsize end) const
{
  return pure ? internal_get_pure_property (sym, start, end)
              : internal_get_property (sym);
}

SCM
Grob::get_property_alist_chain (SCM global) const
{
  return scm_list_3 (mutable_property_alist_, immutable_property_alist_,
                     global);
}

bool
Grob::internal_has_interface (SCM iface) const
{
  // The list was copied at construction: proper and acyclic.
  return scm_is_true (scm_c_memq (iface, interfaces_));
}

// Offsets.

SCM
axis_offset_symbol (Axis a)
{
  return a == X ? vo_symbol2scm ("X-offset") : vo_symbol2scm ("Y-offset");
}

SCM
axis_parent_positioning (Axis a)
{
  return a == X ? Grob::x_parent_positioning_proc
                : Grob::y_parent_positioning_proc;
}

namespace
{
void
chain_with (Grob *g, SCM combiner, SCM proc, SCM sym)
{
  SCM raw = g->internal_get_property_data (sym);
  if (!vo_is_procedure (combiner))
    {
      programming_error ("no procedure to chain grob callbacks with");
      return;
    }
  SCM chained = call_user_procedure (g, combiner, scm_list_2 (proc, raw));
  if (!SCM_UNBNDP (chained))
    g->internal_set_property (sym, chained);
}
} // namespace

void
chain_callback (Grob *g, SCM proc, SCM sym)
{
  chain_with (g, Vora::grob_compose_function, proc, sym);
}

void
chain_offset_callback (Grob *g, SCM proc, Axis a)
{
  chain_callback (g, proc, axis_offset_symbol (a));
}

void
add_offset_callback (Grob *g, SCM proc, Axis a)
{
  chain_with (g, Vora::grob_offset_function, proc, axis_offset_symbol (a));
}

void
set_nested_property (Grob *g, SCM path, SCM value)
{
  SCM sym = scm_car (path);
  SCM alist = g->internal_get_property (sym);
  g->internal_set_property (sym,
                            nested_property_alist (alist, scm_cdr (path),
                                                   value));
}
