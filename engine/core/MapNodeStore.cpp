/*
 * Hands out fixed-size node slots carved from allocator blocks, each block a 32-byte header
 * followed by its slots. The block pointers are kept in a table sorted by address; it starts in
 * the object's inline array and moves to the allocator once it outgrows that. Take serves from the
 * hint block, else any block with room, else a new block sized by BlockAdd, and inside a block it
 * reuses the free chain before untouched slots. Give finds the node's block by binary search,
 * pushes the node onto that block's chain, and frees the whole block once its last node returns.
 * Init must run before Take.
 */
#include "core/MapNodeStore.h"

#include <cstdint>

#include "core/Allocator.h"
#include "core/Assert.h"

namespace Ambrel
{
    // A block: this header, then its slots. Slots below `fresh` have been
    // handed out at least once; those given back are chained through their
    // first bytes.
    struct MapNodeStore::Block
    {
        int capacity;
        // Slots taken and not given back. Take looks for used < capacity, and Give frees the block
        // when this reaches zero.
        int used;
        int fresh;
        // Top of the chain of given-back slots. Each free slot holds the next link in its first
        // pointer-sized bytes, which is why Init asserts that nodeSize is at least a pointer.
        void* freeHead;

        // Rounded up so that the slots keep the 16-byte alignment of the
        // block itself.
        static constexpr size_t HEADER_SIZE = 32;

        unsigned char* SlotsGet() { return reinterpret_cast<unsigned char*>(this) + HEADER_SIZE; }
    };

    static_assert(sizeof(void*) * 4 <= 32, "block header fits its rounded size");

    // A zero nodeSize and a null allocator make BlockAdd, and so Take, return null until Init
    // runs.
    MapNodeStore::MapNodeStore()
        : nodeSize(0), allocator(nullptr), blocks(inlineBlocks), blockCount(0), blockCapacity(INLINE_BLOCKS), nodeCount(0), slotCount(0), hint(nullptr), inlineBlocks()
    {
    }

    // Resets the counters and points the table back at the inline array without freeing any block
    // or heap table, so it fits a store that holds no blocks.
    void MapNodeStore::Init(size_t nodeSize, Allocator* allocator)
    {
        AMBREL_ASSERT(nodeSize >= sizeof(void*));
        this->nodeSize = nodeSize;
        this->allocator = allocator;
        blocks = inlineBlocks;
        blockCount = 0;
        blockCapacity = INLINE_BLOCKS;
        nodeCount = 0;
        slotCount = 0;
        hint = nullptr;
    }

    void* MapNodeStore::Take(int expected)
    {
        Block* block = hint;
        if (!block || block->used == block->capacity)
        {
            // Another block with room (the newest first), else a new one.
            block = nullptr;
            // The table is sorted by address, so this scans from the highest-addressed block down
            // and takes the first one with a free slot.
            for (int i = blockCount - 1; i >= 0; i--)
            {
                if (blocks[i]->used < blocks[i]->capacity)
                {
                    block = blocks[i];
                    break;
                }
            }
            if (!block)
                block = BlockAdd(expected);
            if (!block)
                return nullptr;
            hint = block;
        }
        void* node;
        // Given-back slots are used first. fresh advances only when the chain is empty, which
        // means every slot below fresh is taken. So fresh equals used here, and it stays below
        // capacity.
        if (block->freeHead)
        {
            node = block->freeHead;
            block->freeHead = *static_cast<void**>(node);
        }
        else
        {
            node = block->SlotsGet() + (size_t)block->fresh * nodeSize;
            block->fresh++;
        }
        block->used++;
        nodeCount++;
        return node;
    }

    void MapNodeStore::Give(void* node)
    {
        // A pointer outside every block's slots, or not on a slot boundary, yields no block, and
        // the node is ignored.
        Block* block = BlockFind(node);
        AMBREL_ASSERT(block);
        if (!block)
            return;
        *static_cast<void**>(node) = block->freeHead;
        block->freeHead = node;
        block->used--;
        nodeCount--;
        // An emptied block is freed at once, and BlockRemove also clears the hint if it pointed
        // there.
        if (block->used == 0)
            BlockRemove(block);
        else
            hint = block;  // the slot just freed is the next one used
    }

    // Example: with blocks at 0x1000 and 0x3000 and a node at 0x3040, the search ends with found =
    // 0x3000. The node is then accepted only if it lies among that block's slots, a whole multiple
    // of nodeSize past the first slot.
    MapNodeStore::Block* MapNodeStore::BlockFind(const void* node) const
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(node);
        int low = 0;
        int high = blockCount - 1;
        Block* found = nullptr;
        // The last block that starts at or below the node.
        while (low <= high)
        {
            int middle = (low + high) / 2;
            if (reinterpret_cast<uintptr_t>(blocks[middle]) <= address)
            {
                found = blocks[middle];
                low = middle + 1;
            }
            else
            {
                high = middle - 1;
            }
        }
        if (!found)
            return nullptr;
        uintptr_t first = reinterpret_cast<uintptr_t>(found->SlotsGet());
        if (address < first || address >= first + (size_t)found->capacity * nodeSize || (address - first) % nodeSize != 0)
            return nullptr;
        return found;
    }

    // Example with nodeSize 48: the first block gets 4 slots (slotCount 0), the next 4, then 8, 16
    // and so on, each doubling the total. With slotCount 1000, the byte limit gives 32768 / 48 =
    // 682 slots. An expected of 50 on an empty store gives one 50-slot block.
    MapNodeStore::Block* MapNodeStore::BlockAdd(int expected)
    {
        AMBREL_ASSERT(allocator);
        if (!allocator || nodeSize == 0)
            return nullptr;
        if (blockCount == blockCapacity && !TableGrow())
            return nullptr;
        // As many slots as the store already has (so the block count grows
        // with the logarithm of the size), at least what the caller expects,
        // within the byte limit.
        size_t capacity = (size_t)BLOCK_NODES_MIN;
        if ((size_t)slotCount > capacity)
            capacity = (size_t)slotCount;
        if (expected > 0 && (size_t)expected > capacity)
            capacity = (size_t)expected;
        size_t limit = BLOCK_BYTES_MAX / nodeSize;
        // A node larger than BLOCK_BYTES_MAX still gets a one-slot block.
        if (limit < 1)
            limit = 1;
        if (capacity > limit)
            capacity = limit;
        Block* block = static_cast<Block*>(allocator->Allocate(Block::HEADER_SIZE + capacity * nodeSize));
        if (!block)
            return nullptr;
        block->capacity = (int)capacity;
        block->used = 0;
        block->fresh = 0;
        block->freeHead = nullptr;
        // Inserting by address keeps the table sorted, which BlockFind's binary search relies on.
        int i = blockCount;
        while (i > 0 && reinterpret_cast<uintptr_t>(blocks[i - 1]) > reinterpret_cast<uintptr_t>(block))
        {
            blocks[i] = blocks[i - 1];
            i--;
        }
        blocks[i] = block;
        blockCount++;
        slotCount += (int)capacity;
        return block;
    }

    void MapNodeStore::BlockRemove(Block* block)
    {
        int i = 0;
        while (i < blockCount && blocks[i] != block)
            i++;
        AMBREL_ASSERT(i < blockCount);
        if (i == blockCount)
            return;
        for (; i + 1 < blockCount; i++)
            blocks[i] = blocks[i + 1];
        blockCount--;
        slotCount -= block->capacity;
        if (hint == block)
            hint = nullptr;
        allocator->Free(block);
        // With no blocks left, a heap-allocated table is freed and the inline array is reused, so
        // the store holds no memory.
        if (blockCount == 0 && blocks != inlineBlocks)
        {
            allocator->Free(blocks);
            blocks = inlineBlocks;
            blockCapacity = INLINE_BLOCKS;
        }
    }

    // Doubles the table (4 inline, then 8, 16, ...), copies the pointers in order, and frees the
    // old table unless it was the inline array. On failure the old table stays in use and BlockAdd
    // returns null.
    bool MapNodeStore::TableGrow()
    {
        int capacity = blockCapacity * 2;
        Block** table = static_cast<Block**>(allocator->Allocate(sizeof(Block*) * (size_t)capacity));
        if (!table)
            return false;
        for (int i = 0; i < blockCount; i++)
            table[i] = blocks[i];
        if (blocks != inlineBlocks)
            allocator->Free(blocks);
        blocks = table;
        blockCapacity = capacity;
        return true;
    }
}
