/*
 * Builds, copies and kills graphical objects and turns a live one into the stencil that gets
 * printed. A new grob takes its interfaces and object list from its definition's meta entry, then
 * marks which extents and skylines will be answered by shared callbacks. Those callbacks,
 * published near the end, measure the grob's own stencil property, so a definition with a stencil
 * needs no extents of its own. Killing a grob empties its lists and clears the flag that the
 * stencil readers test.
 */
#include "grob.hh"

#include "grob-interface.hh"
#include "input.hh"
#include "international.hh"
#include "music.hh"
#include "output-def.hh"
#include "program-option.hh"
#include "stencil.hh"
#include "stream-event.hh"
#include "unpure-pure-container.hh"
#include "vora-modules.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <cmath>

char const *const Grob::type_p_name_ = "vo:grob?";

Protected_scm modification_callback {SCM_BOOL_F};
Protected_scm cache_callback {SCM_BOOL_F};
Protected_scm grob_property_callback_stack {SCM_EOL};

namespace Vora
{
// Defined by the data files; #f where they are not loaded.
Scm_variable stencil_whiteout (module, "stencil-whiteout", SCM_BOOL_F);
} // namespace Vora

SCM
robust_assq_ref (SCM key, SCM alist, SCM fallback)
{
  // A key that is present with the value () or #f gives that value; FALLBACK stands in for a
  // missing entry, not for an empty one.
  SCM entry = robust_assq (key, alist);
  return scm_is_pair (entry) ? SCM_CDR (entry) : fallback;
}

namespace
{
unsigned long grob_count = 0;

// The symbols of LIST up to a cycle or an improper tail, each once: LIST
// itself when it is a proper list of distinct symbols (a definition's
// list, shared by every grob made from it), else a new list.
SCM
symbol_list_copy (SCM list)
{
  // scm_ilength is negative for a cyclic or improper list, so the memq calls below walk proper
  // tails. For (a b a) the first a is found again in (b a), and the list is rebuilt as (a b).
  bool clean = scm_ilength (list) >= 0;
  for (SCM p = list; clean && scm_is_pair (p); p = SCM_CDR (p))
    clean = scm_is_symbol (SCM_CAR (p))
            && scm_is_false (scm_c_memq (SCM_CAR (p), SCM_CDR (p)));
  if (clean)
    return list;
  // Symbols are consed on in reverse, the first occurrence winning. Reversing in place is harmless
  // because these cells were made here and belong to no definition.
  SCM result = SCM_EOL;
  vo_for_each (list, [&] (SCM x) {
    if (scm_is_symbol (x) && scm_is_false (scm_c_memq (x, result)))
      result = scm_cons (x, result);
  });
  return scm_reverse_x (result, SCM_EOL);
}

// The containers that grobs get where their definition leaves an extent
// or skyline unset: made once, shared by every grob.
SCM
shared_default (SCM &slot, SCM unpure, SCM pure)
{
  // The slot is a static that starts unbound. The container is protected from collection because
  // grobs made at any later time will be handed the same one.
  if (SCM_UNBNDP (slot))
    slot = scm_gc_protect_object (Unpure_pure_container::make_smob (unpure,
                                                                    pure));
  return slot;
}
SCM default_y_extent = SCM_UNDEFINED;
SCM default_vertical_skylines = SCM_UNDEFINED;
SCM default_horizontal_skylines = SCM_UNDEFINED;

// The properties with a fallback, by bit.
SCM
fallback_symbol (int i)
{
  // These numbers are also the bits of fallbacks_ and the cases of fallback_property, so the three
  // must change together.
  switch (i)
    {
    case 0:
      return vo_symbol2scm ("X-extent");
    case 1:
      return vo_symbol2scm ("Y-extent");
    case 2:
      return vo_symbol2scm ("vertical-skylines");
    default:
      return vo_symbol2scm ("horizontal-skylines");
    }
}
// fallbacks_ is an unsigned char, which leaves room for eight bits at most.
constexpr int fallback_count = 4;

int
fallback_index (SCM sym)
{
  // The symbols are fetched once.
  static SCM const symbols[fallback_count]
    = {fallback_symbol (0), fallback_symbol (1), fallback_symbol (2),
       fallback_symbol (3)};
  for (int i = 0; i < fallback_count; i++)
    if (scm_is_eq (sym, symbols[i]))
      return i;
  return -1;
}
} // namespace

// Zero means not yet computed: key_bit sets one bit for any symbol, so the mask is nonzero once
// the first grob has filled it.
std::uint64_t Grob::fallback_keys_ = 0;

SCM
Grob::fallback_property (SCM sym) const
{
  int const i = fallback_index (sym);
  // () is the answer both for a property without a fallback and for one whose bit this grob has
  // lost.
  if (i < 0 || !(fallbacks_ & (1 << i)))
    return SCM_EOL;
  switch (i)
    {
    case 0:
      // The width callback is given bare, without a pure counterpart, so it needs no container.
      return stencil_width_proc;
    case 1:
      return shared_default (default_y_extent, stencil_height_proc,
                             pure_stencil_height_proc);
    case 2:
      return shared_default (default_vertical_skylines,
                             simple_vertical_skylines_from_extents_proc,
                             pure_simple_vertical_skylines_from_extents_proc);
    default:
      return shared_default (default_horizontal_skylines,
                             simple_horizontal_skylines_from_extents_proc,
                             pure_simple_horizontal_skylines_from_extents_proc);
    }
}

void
Grob::note_removed (SCM sym)
{
  // With all four bits set (15), removing Y-extent (index 1) leaves 15 & ~2 = 13, and later reads
  // no longer see the shared height callback. Other symbols give -1 and change nothing.
  int const i = fallback_index (sym);
  if (i >= 0)
    fallbacks_ &= (unsigned char) ~(1 << i);
}

Grob::Grob (SCM basic_props)
{
  // The grob gets its Scheme cell before anything below reads properties or allocates.
  smobify_self ();
  immutable_property_alist_ = basic_props;
  init ();

  SCM meta = get_property (this, "meta");
  if (scm_is_pair (meta))
    {
      SCM ifaces = robust_assq_ref (vo_symbol2scm ("interfaces"), meta,
                                    SCM_EOL);
      // Filled before the fallback loop, which hands this grob to check_interfaces_for_property.
      interfaces_ = symbol_list_copy (ifaces);
      SCM callbacks = robust_assq_ref (vo_symbol2scm ("object-callbacks"),
                                       meta, SCM_EOL);
      // A malformed entry is reported and skipped; the well-formed ones around it are still
      // stored.
      vo_for_each (callbacks, [&] (SCM entry) {
        if (scm_is_pair (entry) && scm_is_symbol (SCM_CAR (entry)))
          internal_set_object (SCM_CAR (entry), SCM_CDR (entry));
        else
          programming_error ("malformed object-callbacks entry: "
                             + vo_scm_write_string (entry));
      });
    }

  // Shared callbacks for the extents and skylines that the definition
  // leaves unset (see fallback_property), with the check that storing
  // them would make.
  if (!fallback_keys_)
    for (int i = 0; i < fallback_count; i++)
      fallback_keys_ |= key_bit (fallback_symbol (i));
  // The bit under test is still clear at its turn, so () means that the grob has no entry of its
  // own; a stored #f counts as set. A definition giving just the two extents ends with fallbacks_
  // at 4 | 8 = 12.
  for (int i = 0; i < fallback_count; i++)
    if (scm_is_null (internal_get_property_data (fallback_symbol (i)))
        && is_live ())
      {
        if (do_internal_type_checking_global)
          check_interfaces_for_property (this, fallback_symbol (i));
        fallbacks_ |= (unsigned char) (1 << i);
      }
}

Grob::Grob (Grob const &src)
  : Smob<Grob> (src), Diagnostics (src)
{
  smobify_self ();
  // The parents come along with the cached extents and offsets, so a copy hangs from its source's
  // parents until they are replaced.
  for (int a = X; a <= Y; a++)
    dim_cache_[a] = src.dim_cache_[a];
  // This is the immediate source, which may itself be a copy. The object list, the layout and the
  // typeset flag are not taken over and keep their initial values.
  original_ = const_cast<Grob *> (&src);
  immutable_property_alist_ = src.immutable_property_alist_;
  mutable_property_alist_ = vo_alist_copy (src.mutable_property_alist_);
  // The key filter must travel with the list: without these bits, reads would take the copied
  // entries for absent.
  mutable_keys_ = src.mutable_keys_;
  interfaces_ = src.interfaces_;
  fallbacks_ = src.fallbacks_;
  live_ = src.live_;
  init ();
}

void
Grob::init ()
{
  // Numbers start at 1, and a copy gets a fresh one, higher than its source's.
  serial_ = ++grob_count;
}

Input const *
Grob::origin () const
{
  if (Stream_event *e = ultimate_event_cause ())
    return e->origin ();
  return nullptr;
}

void
Grob::suicide ()
{
  if (!is_live ())
    return;
  // Only the validity flags are reset; parent_ stays, so get_parent still answers for a dead grob.
  for (int a = X; a <= Y; a++)
    {
      dim_cache_[a].extent_valid_ = false;
      dim_cache_[a].offset_valid_ = false;
    }
  // A callback may kill the grob whose property is being read. The count tells that reader that
  // the entry it found beforehand can no longer be relied on.
  alist_rewrites_++;
  mutable_property_alist_ = SCM_EOL;
  mutable_keys_ = 0;
  object_alist_ = SCM_EOL;
  object_keys_ = 0;
  immutable_property_alist_ = SCM_EOL;
  interfaces_ = SCM_EOL;
  // Left set, these bits would make a dead grob go on offering the shared extent and skyline
  // callbacks.
  fallbacks_ = 0;
  live_ = false;
}

Stencil *
Grob::get_stencil () const
{
  if (!is_live ())
    return nullptr;
  return unsmob<Stencil> (get_property (this, "stencil"));
}

namespace
{
SCM
wrap (SCM head, SCM value, SCM expr)
{
  return scm_list_3 (head, value, expr);
}
} // namespace

// The wrappers nest in the order of the steps: grob-cause is innermost, then color, then
// output-attributes. Rotation is applied before the last two, so they take the box it leaves.
Stencil
Grob::get_print_stencil () const
{
  Stencil const *m = unsmob<Stencil> (get_property (this, "stencil"));
  if (!m)
    return Stencil ();

  // Work goes on in a copy, since the original is still the value of the property.
  Stencil retval = *m;
  // The box is kept with an empty expression: the grob prints nothing but takes up the same room.
  // Whiteout and grob-cause are skipped.
  if (is_true (get_property (this, "transparent")))
    retval = Stencil (m->extent_box (), SCM_EOL);
  else
    {
      SCM whiteout = get_property (this, "whiteout");
      // Any number turns whiteout on, 0 included.
      if (scm_is_number (whiteout) || is_true (whiteout))
        {
          SCM style = get_property (this, "whiteout-style");
          double const thickness
            = grob_layout_dimension (this, vo_symbol2scm ("line-thickness"),
                                     0.0);
          SCM proc = Vora::stencil_whiteout;
          SCM result = SCM_UNDEFINED;
          if (vo_is_procedure (proc))
            result = call_user_procedure (
              this, proc,
              scm_list_4 (retval.smobbed_copy (), style, whiteout,
                          vo_from_double (thickness)));
          // The stencil stays as it was unless a stencil came back. An unbound result from a real
          // procedure passes without a message here; any other value, or a missing procedure, is
          // reported.
          if (Stencil const *w = unsmob<Stencil> (result))
            retval = *w;
          else if (!SCM_UNBNDP (result) || !vo_is_procedure (proc))
            programming_error ("stencil-whiteout did not return a stencil: "
                               + vo_scm_write_string (result));
        }
      retval = Stencil (retval.extent_box (),
                        wrap (vo_symbol2scm ("grob-cause"), self_cell (),
                              retval.expr ()));
    }

  SCM rot = get_property (this, "rotation");
  // The length is negative for improper or cyclic lists, so the three element reads happen on a
  // proper list. (45 0 1) rotates by 45 degrees with Offset (0, 1).
  if (scm_ilength (rot) >= 3 && scm_is_real (scm_car (rot))
      && scm_is_real (scm_cadr (rot)) && scm_is_real (scm_caddr (rot)))
    retval.rotate_degrees (scm_to_double (scm_car (rot)),
                           Offset (scm_to_double (scm_cadr (rot)),
                                   scm_to_double (scm_caddr (rot))));

  SCM color = get_property (this, "color");
  if (scm_is_pair (color) || scm_is_string (color))
    retval = Stencil (retval.extent_box (),
                      wrap (vo_symbol2scm ("color"), color, retval.expr ()));

  SCM attributes = get_property (this, "output-attributes");
  if (scm_is_pair (attributes))
    retval = Stencil (retval.extent_box (),
                      wrap (vo_symbol2scm ("output-attributes"), attributes,
                            retval.expr ()));
  return retval;
}

Stream_event *
Grob::event_cause () const
{
  // Looks one step up: null when the cause is another grob, where ultimate_event_cause would walk
  // on.
  return unsmob<Stream_event> (get_property (this, "cause"));
}

Stream_event *
Grob::ultimate_event_cause () const
{
  // Cause chains end in an event or in nothing; a cycle ends in nothing.
  // Cycles are found without memory (Brent): the walk meets a grob it
  // saved at the last power of two of steps.
  Grob const *g = this;
  // For causes A, B, C and back to B: the first step reaches B and saves it, the second reaches C,
  // the third meets the saved B and gives null. A grob that is its own cause stops at the first
  // step.
  Grob const *saved = this;
  size_t power = 1;
  size_t steps = 0;
  for (;;)
    {
      SCM const cause = get_property (g, "cause");
      g = unsmob<Grob> (cause);
      if (!g)
        return unsmob<Stream_event> (cause);
      if (g == saved)
        return nullptr;
      if (++steps == power)
        {
          saved = g;
          power *= 2;
          steps = 0;
        }
    }
}

std::string
Grob::name () const
{
  // A killed grob has lost its meta entry and goes by its class name.
  SCM meta = get_property (this, "meta");
  SCM nm = scm_is_pair (meta)
             ? robust_assq_ref (vo_symbol2scm ("name"), meta, SCM_EOL)
             : SCM_EOL;
  return scm_is_symbol (nm) ? vo_symbol2string (nm) : class_name ();
}

int
Grob::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Grob ", port);
  scm_display (vo_string2scm (name ()), port);
  scm_puts (" >", port);
  // Nonzero tells Guile that the printing succeeded.
  return 1;
}

double
grob_layout_dimension (Grob const *g, SCM sym, double fallback)
{
  Output_def *layout = g ? g->layout () : nullptr;
  if (!layout)
    return fallback;
  SCM v = layout->lookup_variable (sym);
  // A missing variable is ordinary and falls back silently, unlike one of the wrong kind.
  if (SCM_UNBNDP (v))
    return fallback;
  if (scm_is_real (v))
    {
      double const d = scm_to_double (v);
      if (std::isfinite (d))
        return d;
    }
  // Infinities and NaN end up here too: scm_is_real accepts them, isfinite does not. G cannot be
  // null at this point, as a null one has no layout.
  g->non_fatal_error (_f ("layout variable `%s' must be a real number, not %s",
                          vo_symbol2string (sym).c_str (),
                          print_scm_val (v).c_str ()));
  return fallback;
}

// Published callbacks.

namespace
{
SCM
stencil_extent (SCM smob, Axis a, char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  Stencil const *s = me->get_stencil ();
  return interval_to_scm (s ? s->extent (a) : Interval ());
}

SCM
parent_positioning (SCM smob, Axis a, char const *fname)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, fname);
  // The value is dropped: the read is there to run the callback stored on the parent. The result
  // is 0.0 with or without a parent.
  if (Grob *parent = me->get_parent (a))
    get_property (parent, "positioning-done");
  return vo_from_double (0.0);
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Grob, stencil_width, 1);
SCM
Grob::stencil_width (SCM smob)
{
  return stencil_extent (smob, X, "Grob::stencil_width");
}

VO_MAKE_SCHEME_CALLBACK (Grob, stencil_height, 1);
SCM
Grob::stencil_height (SCM smob)
{
  return stencil_extent (smob, Y, "Grob::stencil_height");
}

VO_MAKE_SCHEME_CALLBACK (Grob, pure_stencil_height, 3);
SCM
Grob::pure_stencil_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Grob::pure_stencil_height");
  // Reads the stored data without running a callback, so an estimate does not cause the stencil to
  // be made. While the property still holds a procedure, S is null and the default interval is
  // returned. The column range plays no part.
  Stencil const *s = unsmob<Stencil> (get_property_data (me, "stencil"));
  return interval_to_scm (s && me->is_live () ? s->extent (Y) : Interval ());
}

VO_MAKE_SCHEME_CALLBACK (Grob, x_parent_positioning, 1);
SCM
Grob::x_parent_positioning (SCM smob)
{
  return parent_positioning (smob, X, "Grob::x_parent_positioning");
}

VO_MAKE_SCHEME_CALLBACK (Grob, y_parent_positioning, 1);
SCM
Grob::y_parent_positioning (SCM smob)
{
  return parent_positioning (smob, Y, "Grob::y_parent_positioning");
}

// The last argument is one string of names separated by spaces. Adjacent literals are joined, so a
// fragment without its closing space would fuse two names.
ADD_INTERFACE (Grob,
               "Every graphical object: a note head, a stem, a staff line,"
               " a column or a whole line of music.\n"
               "\n"
               "A grob has an X and a Y position, each stored relative to a"
               " reference point on that axis, its parent.  Grobs can"
               " therefore be stacked, hung beside one another, or gathered"
               " into grouping objects, and moving a parent moves everything"
               " that refers to it.  Some grobs print nothing: they only"
               " group and place other grobs.\n"
               "\n"
               "Everything about a grob is a property.  Immutable properties"
               " are the shared defaults of a kind of grob, changed with"
               " @code{\\override} and @code{\\revert}.  Mutable properties"
               " belong to one grob: lists of other objects, the results of"
               " computations, and whatever a property setter stores.\n"
               "\n"
               "@code{after-line-breaking} and @code{before-line-breaking}"
               " are internal hooks that users do not set.",
               "X-extent X-offset Y-extent Y-offset after-line-breaking "
               "avoid-slur axis-group-parent-X axis-group-parent-Y "
               "before-line-breaking cause color cross-staff extra-offset "
               "footnote-music forced-spacing horizontal-skylines id "
               "interfaces layer meta minimum-X-extent minimum-Y-extent "
               "output-attributes parenthesis-friends "
               "pure-Y-offset-in-progress rotation skyline-horizontal-padding "
               "springs-and-rods staff-symbol stencil transparent "
               "vertical-skylines whiteout whiteout-style ");
