#pragma once

#include <cstddef>

namespace Ambrel
{
    class Allocator;

    // Where a map's nodes live: carved from blocks that hold many nodes, so
    // that a map's nodes sit close together instead of wherever the heap puts
    // each one, and a node costs its own size rather than its size plus a
    // block header and guards. A block goes back to the allocator as soon as
    // its last node comes back, so an emptied map holds no memory.
    //
    // Blocks grow with the map (4 nodes, then as many as the map already
    // has, up to BLOCK_BYTES_MAX bytes). The blocks are kept sorted by
    // address, so a node's block is found by a binary search: nodes carry
    // no bookkeeping of their own.
    class MapNodeStore
    {
    public:
        static constexpr size_t BLOCK_BYTES_MAX = 32768;
        static constexpr int BLOCK_NODES_MIN = 4;

        // Like the map it serves, a store frees nothing when destroyed:
        // its owner gives every node back (the map's Deinit).
        MapNodeStore();

        MapNodeStore(const MapNodeStore&) = delete;
        MapNodeStore& operator=(const MapNodeStore&) = delete;

        // nodeSize is a multiple of the node's alignment, at most 16.
        void Init(size_t nodeSize, Allocator* allocator);

        // Memory for one node; null when the allocator has none. expected:
        // how many nodes the caller is about to take in all, so that a pool
        // filled at once gets one block.
        void* Take(int expected = 1);

        // Gives back a node from Take.
        void Give(void* node);

        int BlockCountGet() const { return blockCount; }
        int NodeCountGet() const { return nodeCount; }

    private:
        struct Block;

        Block* BlockFind(const void* node) const;
        Block* BlockAdd(int expected);
        void BlockRemove(Block* block);
        bool TableGrow();

        static constexpr int INLINE_BLOCKS = 4;

        size_t nodeSize;
        Allocator* allocator;
        Block** blocks;      // sorted by address
        int blockCount;
        int blockCapacity;
        int nodeCount;       // taken and not given back
        int slotCount;       // in all blocks
        Block* hint;         // a block with a free slot, or null
        Block* inlineBlocks[INLINE_BLOCKS];
    };
}
