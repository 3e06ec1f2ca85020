#pragma once
// The kinds of objects this library builds, entered in the object factory's table: 14 page and
// 16 menu window. Called once where the program or a test starts (a file that only registered
// itself would be left out of the program); safe to call more than once.
void RegisterPlayerObjectKinds();
