/*
 * Checks how music iterators are made, hold on to a context, move between contexts and send
 * events. The fixture makes an iterator from a Scheme expression and binds it to the Scheme name
 * `it', so that C++ calls and Scheme expressions look at the same object. The tests build a fresh
 * context tree, attach an iterator with init_context, and follow its hold through the context's
 * iterator count until quit gives it up.
 */
#include "context-test.hh"

#include "music-iterator.hh"
#include "music.hh"
#include "scheme-test.hh"
#include "warn.hh"

namespace
{
class Iterator_test : public Context_test
{
protected:
  // A new iterator for the music that EXPR makes, kept in `it'.
  Music_iterator *iterator (char const *expr)
  {
    SCM const m = eval_string (expr);
    it = Music_iterator::get_static_get_iterator (unsmob<Music> (m));
    // The binding lets later expressions such as (vo:iterator? it) reach the iterator, and the
    // global name keeps it reachable while a test uses the bare pointer.
    scm_c_define ("it", it);
    return unsmob<Music_iterator> (it);
  }
  static Context *context (char const *expr)
  {
    return unsmob<Context> (eval_string (expr));
  }

  SCM it = SCM_EOL;
};

// Counts the substitutions that reach it.
class Counting_iterator : public Music_iterator
{
public:
  // Takes the place of handing the substitution on to child iterators, so a test can tell whether
  // that step was reached.
  void derived_substitute (Context *, Context *) override { substituted_++; }
  int substituted_ = 0;
};

TEST_F (Iterator_test, factory_and_printing)
{
  Log_capture log;
  Music_iterator *i = iterator ("(make-music 'Music 'length (mom 1/2))");
  EXPECT_EQ (written (it), "#<Simple_music_iterator>");
  EXPECT_EQ (written (eval_string ("(list (vo:iterator? it) (vo:iterator? 1)"
                                   " (vo:music-iterator::constructor))")),
             "(#t #f #<Music_iterator>)");
  // Music of length 1/2 is due twice: at 0, then at 1/2. After processing 0 the pending moment is
  // 1/2, and after processing 1/2 the iterator is no longer ok.
  EXPECT_EQ (i->pending_moment (), Moment ());
  i->process (Moment ());
  EXPECT_EQ (i->pending_moment (), Moment (Rational (1, 2)));
  i->process (Moment (Rational (1, 2)));
  EXPECT_FALSE (i->ok ());
  EXPECT_EQ (log.text (), "");

  // A constructor that makes no iterator: the plain one stands in.
  i = iterator ("(make-music 'SequentialMusic 'iterator-ctor (lambda () 5))");
  EXPECT_EQ (written (it), "#<Simple_music_iterator>");
  EXPECT_EQ (log.text (),
             "programming error: iterator-ctor did not make an iterator: 5\n"
             "continuing, cross fingers\n");
}

TEST_F (Iterator_test, contexts_of_an_iterator)
{
  eval_string ("(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
               " (define voice (test-create staff 'Voice \"\"))"
               " (define other (test-create score 'Staff \"other\")))");
  Context *score = context ("score"), *staff = context ("staff");
  Context *voice = context ("voice"), *other = context ("other");
  Music_iterator *i = iterator ("(make-music 'SequentialMusic)");
  Log_capture log;
  i->init_context (staff);
  // The second call is refused: the iterator stays with the staff, whose count remains 1 rather
  // than being raised again.
  i->init_context (voice);
  EXPECT_EQ (i->get_context (), staff);
  EXPECT_EQ (staff->iterator_count (), 1);
  EXPECT_EQ (log.text (),
             "programming error: context already initialized; skipping\n"
             "continuing, cross fingers\n");

  // Only down the iterator's own subtree.
  i->descend_to_child (other);
  EXPECT_EQ (i->get_context (), staff);
  i->descend_to_child (voice);
  EXPECT_EQ (i->get_context (), voice);
  // The voice is already a bottom context, so nothing moves and no further context is made.
  i->descend_to_bottom_context ();
  EXPECT_EQ (i->get_context (), voice);

  // Released, the voice goes at the next removal pass; the staff with it.
  eval_string ("(test-hold! other)");
  i->quit ();
  // The count has to be back at zero before the removal pass, or the voice and the staff above it
  // would stay.
  EXPECT_EQ (voice->iterator_count (), 0);
  eval_string ("(test-removal! global)");
  EXPECT_EQ (written (eval_string ("score")),
             "#<Context Score (#<Context Staff=other () >) >");
  eval_string ("(test-release! other)");
  (void) score;
}

TEST_F (Iterator_test, substitution_reaches_children)
{
  eval_string ("(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
               " (define other (test-create score 'Staff \"other\")))");
  Context *staff = context ("staff"), *other = context ("other");
  Counting_iterator *i = new Counting_iterator;
  // Made directly and not through the factory, the iterator has no Scheme name; this local keeps
  // it alive until the remember call at the end.
  SCM const keep = i->unprotect_self ();
  i->init_context (staff);
  // Replacing a context by itself is a no-op, and the children are not told either.
  i->substitute_context (staff, staff);
  EXPECT_EQ (i->substituted_, 0);
  // The iterator is not in the context being replaced, so it keeps its staff; the children are
  // told all the same, since one of them might be in it.
  i->substitute_context (other, context ("score"));
  EXPECT_EQ (i->substituted_, 1);
  EXPECT_EQ (i->get_context (), staff);
  // Now its own context is replaced, and the hold moves along: the staff's count drops from 1 to 0
  // and the other's rises from 0 to 1.
  i->substitute_context (staff, other);
  EXPECT_EQ (i->get_context (), other);
  EXPECT_EQ (staff->iterator_count (), 0);
  EXPECT_EQ (other->iterator_count (), 1);
  i->quit ();
  scm_remember_upto_here_1 (keep);
}

TEST_F (Iterator_test, report_event)
{
  // The listener sits on the events below the staff, so it also hears an event that is sent to a
  // voice underneath it.
  eval_string ("(begin (fresh-tree) (define staff (test-create score 'Staff \"\"))"
               " (define heard '())"
               " (vo:add-listener (lambda (ev) (set! heard (cons (vo:event-property"
               "                    ev 'class) heard)))"
               "                  (vo:context-events-below staff) 'sequential-music 'SequentialMusic))");
  Music_iterator *i = iterator ("(make-music 'SequentialMusic)");
  i->init_context (context ("staff"));
  Log_capture log;
  // SequentialMusic is not an event, so the call is logged as a programming error.
  i->report_event (unsmob<Music> (eval_string ("(make-music 'SequentialMusic)")));
  // Sent all the same, to a new voice below the staff.
  EXPECT_EQ (written (eval_string ("(list heard staff)")),
             "(((sequential-music)) #<Context Staff (#<Context Voice () >) >)");
  // The log is compared whole, so creating the voice must not add a message of its own.
  EXPECT_EQ (log.text (), "programming error: Sending non-event to context\n"
                          "continuing, cross fingers\n");
  i->quit ();
}
} // namespace
