#pragma once

// Keeps memory the program frees for its next use instead of handing it back to the system at
// once. Saving a book or a batch builds a document of several MB; on a virtual machine every
// fresh page costs a slow fault, which then made up most of the time of each save.
void KeepFreedMemoryForReuse();
