#ifndef MUSIC_WRAPPER_ITERATOR_HH
#define MUSIC_WRAPPER_ITERATOR_HH

#include "music-iterator.hh"

// Plays the one music that the music wraps, following it through the
// context tree.
class Music_wrapper_iterator : public Music_iterator
{
public:
  char const *class_name () const override { return "Music_wrapper_iterator"; }
  Context *get_context () const override;
  void set_context (Context *c) override;
  Moment pending_moment () const override;
  bool run_always () const override;
  void process (Moment m) override;
  void derived_mark () const override { scm_gc_mark (child_); }
  void derived_substitute (Context *from, Context *to) override;
  void create_children () override;
  void create_contexts () override;
  void do_quit () override;

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

protected:
  Music_iterator *child () const { return unsmob<Music_iterator> (child_); }
  // The wrapper's own context, whatever the child does.
  Context *own_context () const { return handle_.get_context (); }

  SCM child_ = SCM_EOL;
};

#endif // MUSIC_WRAPPER_ITERATOR_HH
