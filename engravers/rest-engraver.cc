/*
 * Takes the first rest event of a step and makes one Rest from it, with a staff position if the
 * event carries a pitch. Both pointers are cleared at the start of the next step.
 */
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pitch.hh"
#include "stream-event.hh"

#include <algorithm>
#include <cmath>

// Makes the rest of the step.
class Rest_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Rest_engraver);

public:
  void start_translation_timestep ();
  void listen_rest (Stream_event *ev);
  void process_music ();

private:
  Stream_event *rest_event_ = nullptr;
  Item *rest_ = nullptr;
};

Rest_engraver::Rest_engraver (Context *c) : Engraver (c) {}

void
Rest_engraver::boot ()
{
  VO_ADD_LISTENER (Rest_engraver, rest);
}

void
Rest_engraver::start_translation_timestep ()
{
  rest_event_ = nullptr;
  rest_ = nullptr;
}

void
Rest_engraver::listen_rest (Stream_event *ev)
{
  if (!rest_event_)
    rest_event_ = ev;
  else
    warn_reassign_event_ptr (*rest_event_, ev);
}

void
Rest_engraver::process_music ()
{
  // The check on rest_ keeps a repeated call in one step from making a second rest.
  if (!rest_event_ || rest_)
    return;
  rest_ = make_item ("Rest", rest_event_->self_cell ());
  // A rest without a pitch gets no staff-position here.
  if (Pitch const *p = unsmob<Pitch> (get_property (rest_event_, "pitch")))
    {
      // With the B above middle C, steps is 6; with middle C at -6 the rest sits at 0, the middle
      // of the staff.
      long pos = p->steps ();
      SCM c0 = get_property (context (), "middleCPosition");
      if (scm_is_real (c0))
        {
          double const d = std::nearbyint (scm_to_double (c0));
          // Values beyond the limit, and NaN, are ignored because casting them to long could be
          // undefined; the position then counts from 0.
          if (std::abs (d) <= 1e6)
            pos += static_cast<long> (d);
        }
      set_property (rest_, "staff-position", scm_from_long (pos));
    }
}

VO_ADD_TRANSLATOR (Rest_engraver,
                   /* create */ "Rest ",
                   /* doc */ "Engrave rests.",
                   /* read */ "middleCPosition ",
                   /* write */ "");
