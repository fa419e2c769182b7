/*
 * Gives Scheme read access to a paper book, checking the argument's type first. Pages and systems
 * are computed by the first request and then come from the book's cache.
 */
#include "paper-book.hh"

#include "book-scm.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "output-def.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_book_performances, "vo:paper-book-performances", 1, 0, 0,
           (SCM pb), "Return performances in book @var{pb}.")
{
  return vo_smob_arg<Paper_book> (pb, 1, __func__)->performances ();
}

VO_DEFINE (vo_paper_book_paper, "vo:paper-book-paper", 1, 0, 0, (SCM pb),
           "Return the paper output definition (@code{\\paper}) in book"
           " @var{pb}.")
{
  Paper_book *book = vo_smob_arg<Paper_book> (pb, 1, __func__);
  // paper_ may be null, which Scheme sees as #f.
  return book->paper_ ? book->paper_->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_paper_book_header, "vo:paper-book-header", 1, 0, 0, (SCM pb),
           "Return the header definition (@code{\\header}) in book @var{pb}.")
{
  // This is the book's own field: the empty list when unset, with no search through the parents as
  // header () does.
  return vo_smob_arg<Paper_book> (pb, 1, __func__)->header_;
}

VO_DEFINE (vo_paper_book_scopes, "vo:paper-book-scopes", 1, 0, 0, (SCM pb),
           "Return the header modules of book @var{pb} and of the books"
           " enclosing it, innermost first.")
{
  SCM scopes = SCM_EOL;
  for (Paper_book *b = vo_smob_arg<Paper_book> (pb, 1, __func__); b;
       b = b->parent_)
    if (Book_scm::is_module (b->header_))
      scopes = scm_cons (b->header_, scopes);
  // For a part inside a book the loop builds (book part), which the in-place reverse turns into
  // (part book).
  return scm_reverse_x (scopes, SCM_EOL);
}

VO_DEFINE (vo_paper_book_pages, "vo:paper-book-pages", 1, 0, 0, (SCM pb),
           "Return pages in book @var{pb}.")
{
  return vo_smob_arg<Paper_book> (pb, 1, __func__)->pages ();
}

VO_DEFINE (vo_paper_book_systems, "vo:paper-book-systems", 1, 0, 0, (SCM pb),
           "Return systems in book @var{pb}.")
{
  return vo_smob_arg<Paper_book> (pb, 1, __func__)->systems ();
}
