#ifndef SIMULTANEOUS_MUSIC_ITERATOR_HH
#define SIMULTANEOUS_MUSIC_ITERATOR_HH

#include "music-iterator.hh"

// Plays its elements at the same time, one child each, dropping children
// as they finish.
class Simultaneous_music_iterator : public Music_iterator
{
public:
  char const *class_name () const override
  {
    return "Simultaneous_music_iterator";
  }
  Moment pending_moment () const override;
  bool run_always () const override;
  void process (Moment m) override;
  void derived_mark () const override { scm_gc_mark (children_); }
  void derived_substitute (Context *from, Context *to) override;
  void create_children () override;
  void create_contexts () override;
  void do_quit () override;

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

protected:
  SCM children_ = SCM_EOL;
};

#endif // SIMULTANEOUS_MUSIC_ITERATOR_HH
