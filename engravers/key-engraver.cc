/*
 * Turns key events and direct settings of keyAlterations into signature items. A listener writes
 * the new key into the context at once, and process_music makes a signature if there was an event
 * or if the key is another object than lastKeyAlterations. Clefs and bar lines may ask for a
 * signature as well, and all of them go through create_key, which makes at most one in a step. The
 * end of the step copies the key into lastKeyAlterations, so that has to come after every use of
 * the old key.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "nested-property.hh"
#include "pitch.hh"
#include "stream-event.hh"

namespace
{
// An alteration as an exact rational; anything else counts as 0.
Rational
alteration_of (SCM x)
{
  return is_scm<Rational> (x) ? from_scm<Rational> (x) : Rational (0);
}

// X when it is a proper list, else '().
SCM
proper_or_empty (SCM x)
{
  // scm_ilength gives -1 for a dotted or circular list and for anything that is no list, so the
  // result can be walked without further checks.
  return scm_ilength (x) >= 0 ? x : SCM_EOL;
}
} // namespace

// Keeps the key in keyAlterations and tonic, and makes the staff's key
// signatures and cancellations.
class Key_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Key_engraver);

public:
  void initialize () override;
  void listen_key_change (Stream_event *ev);
  void process_music ();
  void acknowledge_clef (Grob_info info);
  void acknowledge_bar_line (Grob_info info);
  void stop_translation_timestep ();

private:
  void read_event (Stream_event const *ev);
  void create_key (bool is_default);
  SCM set_cause () const;

  // Held for the step; the group protects the event.
  Stream_event *pending_key_event_ = nullptr;
  Item *signature_item_ = nullptr;
  Item *cancellation_item_ = nullptr;
};

Key_engraver::Key_engraver (Context *c) : Engraver (c) {}

void
Key_engraver::boot ()
{
  VO_ADD_LISTENER (Key_engraver, key_change);
  VO_ADD_ACKNOWLEDGER (Key_engraver, clef);
  VO_ADD_ACKNOWLEDGER (Key_engraver, bar_line);
}

void
Key_engraver::initialize ()
{
  // One list for both: no signature until something changes.
  set_property (context (), "keyAlterations", SCM_EOL);
  set_property (context (), "lastKeyAlterations", SCM_EOL);
  set_property (context (), "tonic", Pitch ().smobbed_copy ());
}

void
Key_engraver::listen_key_change (Stream_event *ev)
{
  // The first key event of a step wins; a later one is reported and never reaches the context
  // properties.
  if (pending_key_event_)
    {
      warn_reassign_event_ptr (*pending_key_event_, ev);
      return;
    }
  pending_key_event_ = ev;
  // Read while listening, so that keyAlterations already holds the new key when process_music and
  // the acknowledgers look at it.
  read_event (ev);
}

void
Key_engraver::read_event (Stream_event const *ev)
{
  SCM const alist = get_property (ev, "pitch-alist");
  // Without a usable list the key and tonic stay as they were. The event is still pending, so a
  // signature of the present key is made.
  if (scm_ilength (alist) <= 0)
    return;
  // scm_delete_x below changes its list in place; the copy keeps the list of the event whole.
  SCM rest = scm_list_copy (alist);
  SCM const order = proper_or_empty (get_property (this, "keyAlterationOrder"));
  SCM result = SCM_EOL;
  // Sorts the entries by keyAlterationOrder. With the order (3 . 1/2), (0 . 1/2) and the event
  // list (0 . 1/2), (3 . 1/2), the stored key becomes (3 . 1/2), (0 . 1/2). An entry matches only
  // if step and alteration are both equal.
  for (SCM s = order; scm_is_pair (s) && scm_is_pair (rest); s = scm_cdr (s))
    {
      SCM const found = scm_member (scm_car (s), rest);
      if (scm_is_pair (found))
        {
          SCM const entry = scm_car (found);
          result = scm_cons (entry, result);
          rest = scm_delete_x (entry, rest);
        }
    }
  bool incomplete = false;
  // Entries that the order does not know go after the sorted ones, with a warning. Those with
  // alteration 0 are dropped silently, as they add nothing to a signature.
  for (SCM s = rest; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      if (scm_is_pair (entry)
          && alteration_of (scm_cdr (entry)) != Rational (0))
        {
          result = scm_cons (entry, result);
          incomplete = true;
        }
    }
  if (incomplete)
    ev->warning (_ ("Incomplete keyAlterationOrder for key signature"));
  // The result was built back to front from fresh pairs, so it can be reversed in place.
  set_property (context (), "keyAlterations", scm_reverse_x (result, SCM_EOL));
  SCM const tonic = get_property (ev, "tonic");
  if (unsmob<Pitch> (tonic))
    set_property (context (), "tonic", tonic);
}

void
Key_engraver::process_music ()
{
  // The test is by identity. The event is tested on its own so that a repeated key, or one that
  // leaves the list as it was, still gets its signature.
  if (pending_key_event_
      || !scm_is_eq (get_property (this, "lastKeyAlterations"),
                     get_property (this, "keyAlterations")))
    create_key (false);
}

void
Key_engraver::acknowledge_clef (Grob_info)
{
  if (scm_is_eq (get_property (this, "createKeyOnClefChange"), SCM_BOOL_T))
    create_key (false);
}

void
Key_engraver::acknowledge_bar_line (Grob_info)
{
  // As a default signature it is not marked non-default and keeps its own break-visibility.
  create_key (true);
}

void
Key_engraver::create_key (bool is_default)
{
  // Several callers may come in one step, in any order. The first makes the items; a later call
  // with is_default false can still mark the signature as explicit, while a later default call
  // changes nothing.
  if (!signature_item_)
    {
      SCM const cause
        = pending_key_event_ ? pending_key_event_->self_cell () : set_cause ();
      signature_item_ = make_item ("KeySignature", cause);
      SCM const c0 = get_property (this, "middleCClefPosition");
      set_property (signature_item_, "c0-position", c0);

      SCM const old_key = get_property (this, "lastKeyAlterations");
      SCM const new_key = get_property (this, "keyAlterations");
      bool const print_cancellation
        = scm_is_eq (get_property (this, "printKeyCancellation"), SCM_BOOL_T);
      // A change to the empty key always shows what it cancels, as there would be nothing else to
      // see; other changes do so only if printKeyCancellation is set.
      if ((scm_is_null (new_key) || print_cancellation)
          && !scm_is_eq (old_key, new_key) && scm_ilength (old_key) > 0)
        {
          SCM const key = proper_or_empty (new_key);
          SCM restore = SCM_EOL;
          for (SCM s = old_key; scm_is_pair (s); s = scm_cdr (s))
            {
              SCM const entry = scm_car (s);
              if (!scm_is_pair (entry))
                continue;
              SCM const found = assoc_tail (scm_car (entry), key, SCM_EOL);
              Rational const old_alter = alteration_of (scm_cdr (entry));
              bool cancel = true;
              if (scm_is_true (found))
                {
                  Rational const new_alter = alteration_of (scm_cdar (found));
                  // The product is negative when the alteration moves back towards or past the
                  // natural. From 1 to 1/2 gives -1/2 and from 1/2 to -1/2 also -1/2, so both
                  // cancel; from 1/2 to 1 gives 1/4 and an unchanged one gives 0, so neither does.
                  // A step missing from the new key always cancels.
                  cancel = (new_alter - old_alter) * old_alter < Rational (0);
                }
              // Consing turns the order of the old key round, which matches the reversed list
              // given to the signature below.
              if (cancel)
                restore = scm_cons (entry, restore);
            }
          if (scm_is_pair (restore))
            {
              cancellation_item_ = make_item ("KeyCancellation", cause);
              set_property (cancellation_item_, "alteration-alist", restore);
              set_property (cancellation_item_, "c0-position", c0);
            }
        }
      set_property (signature_item_, "alteration-alist",
                    scm_reverse (proper_or_empty (new_key)));
    }
  if (!is_default)
    {
      set_property (signature_item_, "break-visibility",
                    get_property (this, "explicitKeySignatureVisibility"));
      set_property (signature_item_, "non-default", SCM_BOOL_T);
    }
}

// A key from a \set has no event: an event at the \set stands as the
// cause, so that the signature's messages are located there.
SCM
Key_engraver::set_cause () const
{
  Input const *const where
    = context ()->setting_origin (vo_symbol2scm ("keyAlterations"));
  if (!where)
    return SCM_EOL;
  // A new event starts out protected; unprotect_self hands it over to the collector and returns
  // its Scheme value, which the caller then keeps as the cause.
  return (new Stream_event (scm_list_1 (vo_symbol2scm ("SetProperty")), where))
    ->unprotect_self ();
}

void
Key_engraver::stop_translation_timestep ()
{
  signature_item_ = nullptr;
  // Stores the same object, not a copy, so the identity test in process_music stays quiet until
  // the key is set again.
  set_property (context (), "lastKeyAlterations",
                get_property (this, "keyAlterations"));
  cancellation_item_ = nullptr;
  pending_key_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Key_engraver,
                   /* create */ "KeyCancellation KeySignature ",
                   /* desc */ "Engrave a key signature.",
                   /* read */
                   "createKeyOnClefChange explicitKeySignatureVisibility"
                   " extraNatural keyAlterationOrder keyAlterations"
                   " lastKeyAlterations printKeyCancellation"
                   " middleCClefPosition ",
                   /* write */ "keyAlterations lastKeyAlterations tonic ");
