/*
 * Lets apply-output events run their procedures on the grobs of the same time step.
 * listen_apply_output queues the events meant for this kind of context, acknowledge_grob runs the
 * queued ones on each grob it is given, and stop_translation_timestep drops the queue. An event
 * therefore has to be heard before a grob is acknowledged to affect it.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob.hh"
#include "music.hh"
#include "stream-event.hh"

#include <vector>

// Applies the procedures of apply-output events to the grobs of their
// time step.
class Output_property_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Output_property_engraver);

public:
  void listen_apply_output (Stream_event *ev);
  void acknowledge_grob (Grob_info info);
  void stop_translation_timestep ();

private:
  // For one step only: the events live through the group's protection.
  std::vector<Stream_event *> pending_outputs_;
};

Output_property_engraver::Output_property_engraver (Context *c)
  : Engraver (c)
{
}

void
Output_property_engraver::boot ()
{
  VO_ADD_LISTENER (Output_property_engraver, apply_output);
  VO_ADD_ACKNOWLEDGER (Output_property_engraver, grob);
}

// Events whose context-type is not this context's name or alias are left out here.
void
Output_property_engraver::listen_apply_output (Stream_event *ev)
{
  if (context ()->is_alias (get_property (ev, "context-type")))
    pending_outputs_.push_back (ev);
}

void
Output_property_engraver::acknowledge_grob (Grob_info info)
{
  if (pending_outputs_.empty ())
    return;
  Grob *g = info.grob ();
  Context *origin = info.context ();
  // Runs from the event heard last to the one heard first, so where two procedures set the same
  // property the earlier event has the final word.
  for (auto i = pending_outputs_.rbegin (); i != pending_outputs_.rend (); ++i)
    {
      Stream_event *ev = *i;
      SCM const sym = get_property (ev, "symbol");
      // A symbol limits the event to grobs of that name; without one the procedure is applied to
      // whatever grob arrives.
      if (scm_is_symbol (sym) && vo_symbol2string (sym) != g->name ())
        continue;
      // The arguments are the grob, the context it came from, or the empty list if there is none,
      // and this engraver's own context.
      call_user_procedure (ev, get_property (ev, "procedure"),
                           scm_list_3 (g->self_cell (),
                                       origin ? origin->self_cell () : SCM_EOL,
                                       context ()->self_cell ()));
    }
}

void
Output_property_engraver::stop_translation_timestep ()
{
  pending_outputs_.clear ();
}

VO_ADD_TRANSLATOR (Output_property_engraver,
                   /* create */ "",
                   /* doc */ "Apply a procedure to any grob acknowledged.",
                   /* read */ "",
                   /* write */ "");
