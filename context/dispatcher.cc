/*
 * Delivers stream events to the listeners registered for their classes, in order of priority. A
 * hash table maps each class to a list of (priority . callback) pairs in ascending order, and
 * dispatch merges the lists of the event's classes. A dispatcher that listens to another enters a
 * forwarder there, but only for classes it has listeners for itself, so adding the first listener
 * of a class or removing the last is passed on upstream. Lists are replaced, not altered, so
 * listeners may come and go while a dispatch walks them.
 */
#include "dispatcher.hh"
#include "request-limits.hh"

#include "international.hh"
#include "music.hh"
#include "nested-property.hh"
#include "stream-event.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>

namespace Vora
{
Scm_variable car_less (module, "car<");
} // namespace Vora

char const *const Dispatcher::type_p_name_ = "vo:dispatcher?";

namespace
{
// Dispatches under way, and whether the deepest one was refused: then
// every dispatch is refused until the outermost returns.
int dispatch_depth = 0;
bool dispatch_refused = false;

void
leave_dispatch (void *)
{
  if (--dispatch_depth <= 0)
    {
      dispatch_depth = 0;
      dispatch_refused = false;
    }
}

// The entries of one event class still to be called; priority repeats that of the list's head, or
// is INT_MAX once the list is used up.
struct Slot
{
  int priority;
  SCM list;
};

int
head_priority (SCM list)
{
  return scm_to_int (scm_caar (list));
}

// Native wrappers are called directly, anything users may set under a
// catch that reports the error at the event.
void
call_listener (SCM entry, SCM event)
{
  if (Listener const *l = unsmob<Listener> (entry))
    if (Callback1_wrapper *w = unsmob<Callback1_wrapper> (l->callback ()))
      {
        w->call (l->target (), event);
        return;
      }
  call_user_procedure (unsmob<Stream_event> (event), entry, scm_list_1 (event));
}
} // namespace

Dispatcher::Dispatcher ()
{
  smobify_self ();
  listeners_ = scm_c_make_hash_table (17);
}

SCM
Dispatcher::mark_smob () const
{
  scm_gc_mark (dispatchers_);
  scm_gc_mark (listen_classes_);
  return listeners_;
}

int
Dispatcher::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Dispatcher ", port);
  scm_write (vo_hash2alist (listeners_), port);
  scm_puts (">", port);
  return 1;
}

// Builds a new Listener on each call; removal still finds the registered one because
// remove_listener compares by value, not by identity.
Listener
Dispatcher::forwarder () const
{
  return method_listener<Dispatcher, &Dispatcher::dispatch> (this);
}

void
Dispatcher::broadcast (Stream_event *ev)
{
  dispatch (ev->self_cell ());
}

namespace
{
// Calls the listeners of SLOTS in order of priority, each once.
void
dispatch_slots (Slot *slots, int count, SCM sev)
{
  int last = -1;
  while (count > 0)
    {
      Slot s = slots[0];
      // A forwarder has the same priority under each class of its link, so an event of classes a
      // and b that finds it in both lists is passed on once.
      if (s.priority != last)
        call_listener (SCM_CDAR (s.list), sev);
      last = s.priority;
      s.list = SCM_CDR (s.list);
      if (scm_is_pair (s.list))
        s.priority = head_priority (s.list);
      else
        {
          s.priority = INT_MAX;
          count--;
        }
      // Moves the slot back to its place by priority. With lists (1 4) and (2), calling 1 leaves
      // this slot at 4, so the slot at 2 moves to the front. The strict comparison ends the scan
      // at the INT_MAX sentinel at the latest.
      int i = 0;
      for (; slots[i + 1].priority < s.priority; i++)
        slots[i] = slots[i + 1];
      slots[i] = s;
    }
}
} // namespace

void
Dispatcher::dispatch (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  SCM const classes = ev ? get_property (ev, "class") : SCM_EOL;
  // scm_ilength gives -1 for an improper or circular list and 0 for an empty one, which also
  // stands in when the value is not an event.
  long const n = scm_ilength (classes);
  if (n <= 0)
    {
      if (ev)
        ev->warning (_ ("Event class should be a list"));
      else
        warning (_ ("Event class should be a list"));
      return;
    }
  if (dispatch_refused)
    return;
  if (dispatch_depth >= max_depth_)
    {
      // Without the flag, each outer level would go on to its remaining listeners, which could
      // descend to the limit and report the error again.
      dispatch_refused = true;
      std::string const text
        = _f ("event dispatch nested too deeply (more than %d levels)",
              max_depth_);
      if (ev)
        ev->non_fatal_error (text);
      else
        non_fatal_error (text);
      return;
    }

  // A small work array lives on the stack, a larger one in memory that
  // the collector scans; either way a throw leaks nothing.
  Slot stack_slots[16];
  Slot *slots = stack_slots;
  // One slot more than there are classes, for the sentinel: 15 classes fit the stack array, 16 do
  // not.
  if (n + 1 > 16)
    slots = static_cast<Slot *> (scm_gc_malloc (sizeof (Slot) * (n + 1),
                                                "dispatch"));
  int count = 0;
  for (SCM c = classes; scm_is_pair (c); c = SCM_CDR (c))
    {
      SCM const list = scm_hashq_ref (listeners_, SCM_CAR (c), SCM_EOL);
      if (!scm_is_pair (list))
        continue;
      int const p = head_priority (list);
      int i = count;
      for (; i > 0 && slots[i - 1].priority > p; i--)
        slots[i] = slots[i - 1];
      slots[i] = Slot {p, list};
      count++;
    }
  slots[count] = Slot {INT_MAX, SCM_EOL};

  scm_dynwind_begin (scm_t_dynwind_flags (0));
  dispatch_depth++;
  scm_dynwind_unwind_handler (leave_dispatch, nullptr, SCM_F_WIND_EXPLICITLY);
  // A limit that ends the request unwinds the listeners' native frames.
  try
    {
      dispatch_slots (slots, count, sev);
    }
  catch (Request_ended const &)
    {
      // A C++ exception does not run Guile's unwind handlers, so the dynwind context is closed by
      // hand, which also lowers the depth.
      scm_dynwind_end ();
      throw;
    }
  scm_dynwind_end ();
}


void
Dispatcher::add_listener (Listener const &l, SCM event_class)
{
  add_listener (l.smobbed_copy (), event_class);
}

void
Dispatcher::add_listener (SCM callback, SCM event_class)
{
  internal_add_listener (callback, event_class, ++priority_count_);
}

void
Dispatcher::internal_add_listener (SCM callback, SCM event_class, int priority)
{
  SCM list = scm_hashq_ref (listeners_, event_class, SCM_EOL);
  if (!scm_is_pair (list))
    {
      // This is the first listener for the class, so the upstream dispatchers must start
      // forwarding it, each at the priority its link got in register_as_listener. They may have to
      // pass the request on in turn.
      for (SCM d = dispatchers_; scm_is_pair (d); d = SCM_CDR (d))
        if (Dispatcher *up = unsmob<Dispatcher> (scm_caar (d)))
          up->internal_add_listener (forwarder ().smobbed_copy (), event_class,
                                     scm_to_int (scm_cdar (d)));
      listen_classes_ = scm_cons (event_class, listen_classes_);
    }
  // A new list, the cells in front of the new entry copied.
  SCM const entry = scm_cons (scm_from_int (priority), callback);
  // The place depends on priority, not on time of adding: a link of priority 2 that gains this
  // class late still goes between entries 1 and 3.
  SCM tail = list;
  while (scm_is_pair (tail)
         && scm_is_false (Vora::car_less (entry, SCM_CAR (tail))))
    tail = SCM_CDR (tail);
  scm_hashq_set_x (listeners_, event_class,
                   partial_list_copy (list, tail, scm_cons (entry, tail)));
}

void
Dispatcher::remove_listener (Listener const &l, SCM event_class)
{
  SCM const handle = scm_hashq_get_handle (listeners_, event_class);
  if (scm_is_false (handle))
    {
      programming_error ("remove_listener called with incorrect class.");
      return;
    }
  SCM const list = SCM_CDR (handle);
  SCM cell = list;
  for (; scm_is_pair (cell); cell = SCM_CDR (cell))
    {
      // Entries that are plain procedures give null here and are passed over.
      Listener const *entry = unsmob<Listener> (SCM_CDAR (cell));
      if (entry && *entry == l)
        break;
    }
  if (!scm_is_pair (cell))
    {
      warning (_ ("Attempting to remove nonexisting listener."));
      return;
    }
  SCM const rest = partial_list_copy (list, cell, SCM_CDR (cell));
  // An emptied class keeps its key with an empty list, which is why other methods test for a pair,
  // not for the key.
  scm_hashq_set_x (listeners_, event_class, rest);
  if (!scm_is_null (rest))
    return;
  for (SCM d = dispatchers_; scm_is_pair (d); d = SCM_CDR (d))
    if (Dispatcher *up = unsmob<Dispatcher> (scm_caar (d)))
      up->remove_listener (forwarder (), event_class);
  listen_classes_ = scm_delq_x (event_class, listen_classes_);
}

void
Dispatcher::register_as_listener (Dispatcher *upstream)
{
  int const priority = ++upstream->priority_count_;
  SCM const up = upstream->self_cell ();
  if (scm_is_true (scm_assq (up, dispatchers_)))
    {
      warning (_ ("Already listening to dispatcher, ignoring request"));
      return;
    }
  dispatchers_ = scm_acons (up, scm_from_int (priority), dispatchers_);
  SCM const l = forwarder ().smobbed_copy ();
  for (SCM c = listen_classes_; scm_is_pair (c); c = SCM_CDR (c))
    upstream->internal_add_listener (l, SCM_CAR (c), priority);
}

void
Dispatcher::unregister_as_listener (Dispatcher *upstream)
{
  dispatchers_ = scm_assq_remove_x (dispatchers_, upstream->self_cell ());
  Listener const l = forwarder ();
  for (SCM c = listen_classes_; scm_is_pair (c); c = SCM_CDR (c))
    upstream->remove_listener (l, SCM_CAR (c));
}

bool
Dispatcher::is_listened_class (SCM classes) const
{
  bool found = false;
  vo_for_each (classes, [&] (SCM c) {
    found = scm_is_pair (scm_hashq_ref (listeners_, c, SCM_EOL));
    // Ends the walk at the first hit; going on would overwrite found.
    return !found;
  });
  return found;
}

bool
Dispatcher::ignores (SCM classes) const
{
  // As dispatch: a list, a depth it does not refuse with an error, and no
  // class with listeners.
  return scm_ilength (classes) > 0 && dispatch_depth < max_depth_
         && !is_listened_class (classes);
}

SCM
Dispatcher::listened_types () const
{
  SCM result = SCM_EOL;
  for (SCM e = vo_hash2alist (listeners_); scm_is_pair (e); e = SCM_CDR (e))
    if (scm_is_pair (scm_cdar (e)))
      result = scm_cons (scm_caar (e), result);
  return scm_reverse_x (result, SCM_EOL);
}
