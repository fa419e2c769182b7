#ifndef HARA_KIRI_GROUP_SPANNER_HH
#define HARA_KIRI_GROUP_SPANNER_HH

class Grob;

// A staff that removes itself when it has nothing to show.
class Hara_kiri_group_spanner
{
public:
  static void consider_suicide (Grob *me);
};

#endif // HARA_KIRI_GROUP_SPANNER_HH
