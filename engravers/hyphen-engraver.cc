/*
 * Runs a spanner from each syllable to the next one. An event of the step decides between a hyphen
 * and a vowel transition, and a syllable without an event starts a space. At the end of the step
 * the new spanner moves from hyphen_ to finished_hyphen_, where it waits for the syllable that
 * gives it a right bound. What still waits at the end of the music is completed or removed by
 * finalize.
 */
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

// Ends HYPHEN at the last of its heads, unless it has an end.
void
completize_hyphen (Spanner *hyphen)
{
  if (hyphen->get_bound (RIGHT))
    return;
  std::vector<Item *> const heads = extract_item_array (hyphen, "heads");
  // With no heads the right bound stays unset, which finalize takes as the sign to remove the
  // spanner.
  if (!heads.empty ())
    hyphen->set_bound (RIGHT, heads.back ());
}

// Joins successive syllables: by a hyphen or a vowel transition within a
// word, by a space between words.
class Hyphen_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Hyphen_engraver);

public:
  void listen_hyphen (Stream_event *ev);
  void listen_vowel_transition (Stream_event *ev);
  void acknowledge_lyric_syllable (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  void take_event (Stream_event *ev);

  Stream_event *event_ = nullptr;
  // The carried spanner came from an event (else it is a space).
  bool finished_event_ = false;
  Spanner *hyphen_ = nullptr;
  Spanner *finished_hyphen_ = nullptr;
};

Hyphen_engraver::Hyphen_engraver (Context *c) : Engraver (c) {}

void
Hyphen_engraver::boot ()
{
  VO_ADD_LISTENER (Hyphen_engraver, hyphen);
  VO_ADD_LISTENER (Hyphen_engraver, vowel_transition);
  VO_ADD_ACKNOWLEDGER (Hyphen_engraver, lyric_syllable);
}

void
Hyphen_engraver::take_event (Stream_event *ev)
{
  // Hyphens and vowel transitions share one slot: the first event of the step is kept, and a
  // second one of either kind only causes a warning.
  if (!event_)
    event_ = ev;
  else
    warn_reassign_event_ptr (*event_, ev);
}

void
Hyphen_engraver::listen_hyphen (Stream_event *ev)
{
  take_event (ev);
}

void
Hyphen_engraver::listen_vowel_transition (Stream_event *ev)
{
  take_event (ev);
}

void
Hyphen_engraver::process_music ()
{
  if (!event_)
    return;
  if (event_->internal_in_event_class (vo_symbol2scm ("vowel-transition-event")))
    hyphen_ = make_spanner ("VowelTransition", event_->self_cell ());
  else
    hyphen_ = make_spanner ("LyricHyphen", event_->self_cell ());
}

void
Hyphen_engraver::acknowledge_lyric_syllable (Grob_info info)
{
  Item *syllable = to_item (info.grob ());
  if (!syllable)
    return;
  // An event has already made its spanner in process_music, so a space is made only for a step
  // without one.
  if (!hyphen_)
    hyphen_ = make_spanner ("LyricSpace", syllable->self_cell ());
  if (hyphen_)
    hyphen_->set_bound (LEFT, syllable);
  // One syllable does two jobs: it is the left bound of the spanner just begun and the right bound
  // of the one carried over.
  if (finished_hyphen_)
    finished_hyphen_->set_bound (RIGHT, syllable);
}

void
Hyphen_engraver::stop_translation_timestep ()
{
  // A carried spanner without a right bound is kept while no new one begins, so it can cross any
  // number of steps without a syllable, such as during a melisma.
  bool keep_finished = false;
  if (finished_hyphen_)
    {
      if (finished_hyphen_->get_bound (RIGHT))
        {
          finished_hyphen_ = nullptr;
          finished_event_ = false;
        }
      else if (!hyphen_)
        keep_finished = true;
      else
        {
          programming_error ("hyphen not finished yet");
          finished_hyphen_ = nullptr;
          finished_event_ = false;
        }
    }
  if (!keep_finished && hyphen_)
    {
      finished_hyphen_ = hyphen_;
      // Must be read before event_ is cleared below; finalize uses it to tell a hyphen that was
      // asked for from a mere space.
      finished_event_ = event_ != nullptr;
    }
  hyphen_ = nullptr;
  event_ = nullptr;
}

void
Hyphen_engraver::finalize ()
{
  if (hyphen_)
    {
      completize_hyphen (hyphen_);
      if (!hyphen_->get_bound (RIGHT))
        {
          hyphen_->warning (_ ("removing unterminated hyphen"));
          hyphen_->suicide ();
        }
      hyphen_ = nullptr;
    }
  if (finished_hyphen_)
    {
      completize_hyphen (finished_hyphen_);
      if (!finished_hyphen_->get_bound (RIGHT))
        {
          // The space begun by the last syllable normally finds no successor, so it goes without a
          // warning; only a spanner that came from an event is reported.
          if (finished_event_)
            finished_hyphen_->warning (_ ("unterminated hyphen; removing"));
          finished_hyphen_->suicide ();
        }
      finished_hyphen_ = nullptr;
      finished_event_ = false;
    }
}

VO_ADD_TRANSLATOR (Hyphen_engraver,
                   /* create */ "LyricHyphen LyricSpace VowelTransition ",
                   /* doc */ "Create lyric hyphens, vowel transitions and"
                              " distance constraints between words.",
                   /* read */ "",
                   /* write */ "");
