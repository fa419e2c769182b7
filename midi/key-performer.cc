/*
 * Keeps the first key change heard in a step and, in process_music, announces it as a MIDI key: a
 * count of sharps minus flats and a major or minor flag. perform transposes the pitch alist for
 * the instrument, has a Scheme function count the alterations and works out the mode from the
 * third. A key that cannot be used ends in an early return without an element.
 */
#include "audio-item.hh"
#include "context.hh"
#include "input.hh"
#include "international.hh"
#include "music.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

#include <cstdint>

namespace Vora
{
// Key pitch alist -> sharps minus flats.
Scm_variable alterations_in_key (module, "alterations-in-key");
} // namespace Vora

// Turns key changes into MIDI key signatures of the sounding key.
class Key_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Key_performer);

public:
  void process_music ();
  void listen_key_change (Stream_event *ev)
  {
    if (!key_event_)
      key_event_ = ev;
  }

private:
  void perform (Stream_event *ev);

  Stream_event *key_event_ = nullptr;
};

Key_performer::Key_performer (Context *c) : Performer (c) {}

void
Key_performer::boot ()
{
  VO_ADD_LISTENER (Key_performer, key_change);
}

namespace
{
// A key signature count MIDI carries, from -7 to 7.
int
enharmonic_count (int64_t n)
{
  // Twelve fifths lead back to the same sounding pitch, so 8 sharps become 4 flats (8 - 12 = -4)
  // and 9 flats become 3 sharps (-9 + 12 = 3).
  while (n > 7)
    n -= 12;
  while (n < -7)
    n += 12;
  return int (n);
}
} // namespace

void
Key_performer::perform (Stream_event *ev)
{
  SCM alist = get_property (ev, "pitch-alist");
  // Reads the alist from the event again, because ALIST may already be transposed and the message
  // should show the key as it was entered.
  auto unusable = [&] () {
    ev->warning (_f ("key signature not usable for MIDI: %s",
                     vo_scm_write_string (get_property (ev, "pitch-alist"))
                       .c_str ()));
  };
  Key_alist_fault bad;
  // Both branches fill BAD. Without a transposition the call serves only as that check, and its
  // result is dropped.
  if (Pitch const *tp
      = unsmob<Pitch> (get_property (this, "instrumentTransposition")))
    alist = transpose_key_alist (alist, *tp, &bad);
  else
    (void) transpose_key_alist (alist, Pitch (), &bad);
  if (bad.type || !scm_is_pair (alist) || !scm_is_pair (SCM_CAR (alist))
      || !is_scm<int> (SCM_CAAR (alist))
      || !is_scm<Rational> (SCM_CDAR (alist)))
    {
      unusable ();
      return;
    }

  Input const *in = ev->origin ();
  std::string const where = in ? in->message_location () : "";
  SCM const count
    = Vora::alterations_in_key.is_bound ()
        ? vo_protected_call (Vora::alterations_in_key, scm_list_1 (alist),
                             where.c_str (), SCM_UNDEFINED)
        : SCM_UNDEFINED;
  // Stands for both an unbound function and a failed call; the key is then left out without the
  // warning used for a bad count.
  if (SCM_UNBNDP (count))
    return;
  if (!scm_is_exact_integer (count)
      || !scm_is_signed_integer (count, INT32_MIN, INT32_MAX))
    {
      unusable ();
      return;
    }

  // The first entry is taken as the tonic. Moving the scale down by it puts the key on C, where
  // step 2 is the third: in A minor the C becomes E flat, entry (2 . -1/2), which means minor. A
  // missing third counts as major.
  Pitch const tonic (0, scm_to_int (SCM_CAAR (alist)),
                     from_scm<Rational> (SCM_CDAR (alist)));
  Key_alist_fault unused;
  SCM const in_c = transpose_key_alist (alist, tonic.negated (), &unused);
  SCM const third = scm_assv_ref (in_c, scm_from_int (2));
  bool const minor = is_scm<Rational> (third)
                     && from_scm<Rational> (third) == Rational (-1, 2);
  Audio_key *key = new Audio_key (enharmonic_count (scm_to_int64 (count)),
                                  !minor);
  announce_element (Audio_element_info (key, ev));
  scm_remember_upto_here_2 (alist, in_c);
}

void
Key_performer::process_music ()
{
  if (!key_event_)
    return;
  Stream_event *ev = key_event_;
  // Cleared before the work, so that the event is gone however perform returns; nothing else
  // resets it between steps.
  key_event_ = nullptr;
  perform (ev);
}

VO_ADD_TRANSLATOR (Key_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "instrumentTransposition ",
                   /* write */ "");
