/*
 * Plays lyrics by the rhythm of a voice instead of by their own durations. A listener on the voice
 * records the moment of its latest note, and process releases one step of the lyrics when that
 * moment is now and no melisma is running. The voice may appear late, change or disappear, so it
 * is looked up again around each step and whenever a context is created. Listener and voice
 * pointer change together in set_music_context, which other methods must use instead of assigning
 * the pointer.
 */
#include "music-iterator.hh"

#include "dispatcher.hh"
#include "international.hh"
#include "listener.hh"
#include "music.hh"
#include "stream-event.hh"

namespace
{
// Places each syllable of its lyrics under the next note that starts a
// syllable in the associated voice.
class Lyric_combine_music_iterator : public Music_iterator
{
public:
  void derived_substitute (Context *from, Context *to) override;
  bool run_always () const override;
  void process (Moment m) override;
  void derived_mark () const override
  {
    scm_gc_mark (lyric_iter_);
    // The contexts are held as plain pointers, so their cells have to be marked by hand to survive
    // garbage collection.
    if (lyrics_context_)
      scm_gc_mark (lyrics_context_->self_cell ());
    if (music_context_)
      scm_gc_mark (music_context_->self_cell ());
    scm_gc_mark (voice_name_);
    scm_gc_mark (voice_type_);
  }
  void create_children () override
  {
    if (Music *m = lyrics_music ())
      lyric_iter_ = get_static_get_iterator (m);
  }
  void create_contexts () override;
  void do_quit () override;

  void set_busy (SCM event);
  void check_new_context (SCM event);

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  // The lyrics: the music's `element', else the first of its `elements',
  // where the input language puts them.
  Music *lyrics_music () const
  {
    if (Music *m = unsmob<Music> (get_property (music_, "element")))
      return m;
    SCM const l = get_property (music_, "elements");
    return scm_is_pair (l) ? unsmob<Music> (SCM_CAR (l)) : nullptr;
  }
  Music_iterator *lyric_iter () const
  {
    return unsmob<Music_iterator> (lyric_iter_);
  }
  void set_music_context (Context *to);
  bool start_new_syllable () const;
  Context *find_voice ();
  void switch_voice ()
  {
    if (Context *v = find_voice ())
      set_music_context (v);
  }
  // Can be called twice: clearing the value makes a second call do nothing, as when do_quit
  // follows the loss of the voice.
  void drop_lyric_iterator ()
  {
    if (Music_iterator *i = lyric_iter ())
      i->quit ();
    lyric_iter_ = SCM_EOL;
  }

  // Together these decide the warning in do_quit: lyrics were processed but no syllable was
  // placed.
  bool music_found_ = false;
  bool lyrics_found_ = false;
  Context *lyrics_context_ = nullptr;
  Context *music_context_ = nullptr;
  SCM voice_name_ = SCM_UNDEFINED;
  SCM voice_type_ = SCM_UNDEFINED;
  // Minus infinity: no note heard yet, so the first one is later.
  Moment busy_moment_ = Moment (-Rational (1, 0));
  // Plus infinity: no syllable is waiting for the end of a grace group, and busy_moment_ cannot
  // reach it.
  Moment pending_grace_moment_ = Moment (Rational (1, 0));
  SCM lyric_iter_ = SCM_EOL;
};

void
Lyric_combine_music_iterator::set_busy (SCM se)
{
  Stream_event *e = unsmob<Stream_event> (se);
  // The listener receives every rhythmic event, but other kinds than notes and clusters take no
  // syllable.
  if (e && (in_event_class (e, "note-event") || in_event_class (e, "cluster-note-event"))
      && music_context_)
    busy_moment_ = std::max (busy_moment_, music_context_->now_mom ());
}

void
Lyric_combine_music_iterator::set_music_context (Context *to)
{
  // Must happen while music_context_ still names the old voice, or that voice would go on
  // reporting its notes here. A null TO just detaches.
  if (music_context_)
    music_context_->events_below ()->remove_listener (
      method_listener<Lyric_combine_music_iterator,
                      &Lyric_combine_music_iterator::set_busy> (this),
      vo_symbol2scm ("rhythmic-event"));
  music_context_ = to;
  if (to)
    to->events_below ()->add_listener (
      method_listener<Lyric_combine_music_iterator,
                      &Lyric_combine_music_iterator::set_busy> (this),
      vo_symbol2scm ("rhythmic-event"));
}

void
Lyric_combine_music_iterator::check_new_context (SCM)
{
  // The new context may be the voice being waited for; once the lyrics have ended there is no need
  // to look.
  if (run_always ())
    switch_voice ();
}

bool
Lyric_combine_music_iterator::start_new_syllable () const
{
  // A busy moment before now means the voice has started no note at this moment.
  if (!music_context_ || busy_moment_ < music_context_->now_mom ()
      || !lyrics_context_)
    return false;
  if (scm_is_eq (get_property (lyrics_context_, "ignoreMelismata"), SCM_BOOL_T))
    return true;
  return !melisma_busy (music_context_);
}

Context *
Lyric_combine_music_iterator::find_voice ()
{
  SCM name = voice_name_;
  SCM type = voice_type_;
  if (lyrics_context_)
    {
      // Read at each lookup, so a change of associatedVoice during the piece takes effect; it
      // replaces the name given with the music.
      SCM const v = get_property (lyrics_context_, "associatedVoice");
      if (scm_is_string (v))
        {
          name = v;
          type = get_property (lyrics_context_, "associatedVoiceType");
        }
    }
  if (!scm_is_string (name))
    return nullptr;
  std::string const id = vo_scm2string (name);
  // Null stands both for "already there" and for "not found"; switch_voice keeps the current voice
  // in either case.
  if (music_context_ && music_context_->id_string () == id)
    return nullptr;
  if (!scm_is_symbol (type))
    return nullptr;
  Context *top = get_context () ? find_top_context (get_context ()) : nullptr;
  return top ? top->find_context (DOWN, type, id) : nullptr;
}

bool
Lyric_combine_music_iterator::run_always () const
{
  Music_iterator *i = lyric_iter ();
  if (!i)
    return false;
  if (!i->ok ())
    return false;
  // A removable voice does not keep the iteration going, while a voice not yet found does.
  if (music_context_)
    return !music_context_->is_removable ();
  return true;
}

void
Lyric_combine_music_iterator::create_contexts ()
{
  Music_iterator *i = lyric_iter ();
  if (!i)
    return;
  // The child has to get its context first, as the Lyrics context is searched for below it.
  i->init_context (get_context ());
  if (Context *lc = i->get_context ())
    lyrics_context_ = lc->find_context (DOWN, vo_symbol2scm ("Lyrics"), "");
  if (!lyrics_context_)
    i->get_music ()->warning (
      _ ("argument of \\lyricsto should contain Lyrics context"));
  voice_name_ = get_property (music_, "associated-context");
  voice_type_ = get_property (music_, "associated-context-type");
  if (!scm_is_symbol (voice_type_))
    voice_type_ = vo_symbol2scm ("Voice");
  // The voice may not exist yet; the listener added next then finds it when it is created.
  switch_voice ();
  if (Context *top = get_context () ? find_top_context (get_context ()) : nullptr)
    top->events_below ()->add_listener (
      method_listener<Lyric_combine_music_iterator,
                      &Lyric_combine_music_iterator::check_new_context> (this),
      vo_symbol2scm ("CreateContext"));
}

void
Lyric_combine_music_iterator::process (Moment)
{
  switch_voice ();
  lyrics_found_ = true;
  if (!music_context_)
    return;
  // A voice without a parent has left the context tree. The remaining lyrics are dropped with it.
  if (!music_context_->get_parent_context ())
    {
      if (lyrics_context_)
        lyrics_context_->unset_property (vo_symbol2scm ("associatedVoiceContext"));
      drop_lyric_iterator ();
      // Cleared before the lookup, since find_voice returns null for a name equal to that of the
      // current voice.
      set_music_context (nullptr);
      switch_voice ();
      return;
    }
  Music_iterator *i = lyric_iter ();
  // The second test lets a syllable held back during grace notes start at the main note, even if a
  // melisma began in between.
  if ((start_new_syllable () || busy_moment_ >= pending_grace_moment_) && i
      && i->ok ())
    {
      Moment const now = music_context_->now_mom ();
      if (now.grace_part_.sign ()
          && (!lyrics_context_
              || !scm_is_eq (get_property (lyrics_context_, "includeGraceNotes"),
                             SCM_BOOL_T)))
        {
          // Grace notes take no syllable unless includeGraceNotes is set. A grace note at 1 with
          // grace part -1/8 sets the waiting moment to 1, which the main note at 1 then meets.
          pending_grace_moment_ = now;
          pending_grace_moment_.grace_part_ = Rational (0);
          return;
        }
      pending_grace_moment_.main_part_ = Rational (1, 0);
      // The lyrics are processed at their own next moment, not at the voice's time, so each
      // qualifying note advances them by one step whatever their written lengths.
      Moment const p = i->pending_moment ();
      // Set before the syllable is processed, so that the property already names the voice when
      // its events arrive.
      if (lyrics_context_)
        set_property (lyrics_context_, "associatedVoiceContext",
                      music_context_->self_cell ());
      i->process (p);
      music_found_ = true;
      // The lyrics end here: an extender still running ends at the heads
      // it has, before this step adds the note that took no syllable.
      if (lyrics_context_ && !i->ok ())
        lyrics_context_->internal_send_stream_event (
          vo_symbol2scm ("completize-extender-event"), origin ());
    }
  // The step just played may have changed associatedVoice, so the next note has to be awaited in
  // the right voice.
  switch_voice ();
}

void
Lyric_combine_music_iterator::derived_substitute (Context *from, Context *to)
{
  if (Music_iterator *i = lyric_iter ())
    i->substitute_context (from, to);
  if (lyrics_context_ == from)
    lyrics_context_ = to;
  // Goes through the setter so that the listener moves to the new context as well.
  if (music_context_ == from)
    set_music_context (to);
}

void
Lyric_combine_music_iterator::do_quit ()
{
  // Stays silent if the lyrics were never processed at all, as no voice was needed then.
  if (lyrics_found_ && !music_found_)
    {
      SCM type = get_property (music_, "associated-context-type");
      if (!scm_is_symbol (type))
        type = vo_symbol2scm ("Voice");
      SCM const id = get_property (music_, "associated-context");
      music_->warning (_f ("cannot find context: %s",
                           Context::diagnostic_id (
                             type, scm_is_string (id) ? vo_scm2string (id) : "")
                             .c_str ()));
    }
  drop_lyric_iterator ();
  // Detaches the listener, which refers to this object, from the voice.
  set_music_context (nullptr);
}

VO_ITERATOR_CONSTRUCTOR (Lyric_combine_music_iterator);
} // namespace
