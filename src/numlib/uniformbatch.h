#pragma once
// A run of draws from the shared generator (random.h) that no other
// thread's draw may come between: while a UniformBatch lives, its thread
// holds the shared generator, and lockeduniform (a UniformSource) draws the
// next deviate without taking the lock each time, so a batch draws what
// single draws would. Meanwhile that thread makes no other call of the
// shared generator; other threads wait for the batch to end, so keep it
// short (the diversity bootstrap holds one per replicate).

class UniformBatch {
public:
    UniformBatch();
    ~UniformBatch();
    UniformBatch(const UniformBatch &) = delete;
    UniformBatch &operator=(const UniformBatch &) = delete;
};

double lockeduniform();
