/*
 * Takes the buffer swap off the thread that draws. beginFrame binds one of two offscreen targets,
 * the caller draws, and submit queues the colour texture with a fence; the thread started by the
 * constructor loops in run, where show waits for the fence, copies the texture to the window and
 * swaps. The mutex guards the queue, the submitted and shown counts and the stop flag, while
 * changed_ signals both ways. drawing_, begun_ and the targets belong to the drawing side alone
 * and need no lock.
 */
#include "platform/render/FramePresenter.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"

namespace engine {

std::unique_ptr<FramePresenter> FramePresenter::create(SDL_Window* window, SDL_GLContext context, bool vsync) {
    if (!window || !context) return nullptr;
    // The new context shares with whichever one is current at its creation, so `context` must
    // still be current here. The attribute is reset afterwards so that later contexts do not share
    // unasked.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext own = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Creating it made it current here; the game's context draws on this thread.
    SDL_GL_MakeCurrent(window, context);
    if (!own) {
        Log::info(std::string("window: no second GL context to present from, frames are shown directly: ") + SDL_GetError());
        return nullptr;
    }
    // The window's depth precision, so that near surfaces (text on its panel) meet as they do there.
    GLint bits = 24, type = GL_UNSIGNED_NORMALIZED;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &type);
    // A 24-bit fixed-point window fails bits > 24 but passes bits > 16 and gets
    // GL_DEPTH_COMPONENT24; 16 bits or fewer give GL_DEPTH_COMPONENT16.
    const unsigned depth = type == GL_FLOAT ? GL_DEPTH_COMPONENT32F : bits > 24 ? GL_DEPTH_COMPONENT32 : bits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    auto presenter = std::unique_ptr<FramePresenter>(new FramePresenter(window, context, own, vsync));
    presenter->depthFormat_ = depth;
    if (!presenter->thread_) {
        Log::info(std::string("window: no thread to present from, frames are shown directly: ") + SDL_GetError());
        return nullptr;
    }
    return presenter;
}

FramePresenter::FramePresenter(SDL_Window* window, SDL_GLContext context, SDL_GLContext own, bool vsync)
    : window_(window), context_(context), own_(own), vsync_(vsync) {
    // Started in the body, after every member has its initial value, because run may begin before
    // the constructor returns.
    thread_ = SDL_CreateThread(
        [](void* self) {
            static_cast<FramePresenter*>(self)->run();
            return 0;
        },
        "presenter", this);
}

FramePresenter::~FramePresenter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    SDL_WaitThread(thread_, nullptr);
    SDL_GL_DeleteContext(own_);
    // Framebuffer objects are not shared between contexts, so they must be deleted in the one that
    // made them. A target that was never allocated holds zeros, which GL ignores.
    SDL_GL_MakeCurrent(window_, context_);
    for (Target& t : targets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.colour);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

void FramePresenter::allocate(Target& t, glm::ivec2 size) const {
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenTextures(1, &t.colour);
        glGenRenderbuffers(1, &t.depth);
    }
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat_, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("window: the offscreen frame of " + std::to_string(size.x) + " x " + std::to_string(size.y) + " cannot be drawn into");
    // Recorded even when the framebuffer is incomplete, so the error is not logged again until the
    // size changes.
    t.size = size;
}

unsigned FramePresenter::beginFrame(glm::ivec2 size) {
    Target& t = targets_[begun_ % 2];
    if (drawing_) return t.framebuffer;
    {
        // Its last frame (two before this one) must be on screen before it is drawn over.
        std::unique_lock lock(mutex_);
        // With begun_ = 4 the target is 0, last used by the third frame, so shown_ must have
        // reached 3. For the first two frames the bound is -1 and 0, so they never wait.
        changed_.wait(lock, [&] { return shown_ >= begun_ - 1; });
    }
    size = glm::max(size, glm::ivec2(1));
    if (size != t.size) allocate(t, size);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    drawing_ = true;
    return t.framebuffer;
}

void FramePresenter::submit() {
    if (!drawing_) return;
    const Target& t = targets_[begun_ % 2];
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without a flush the fence could stay in this context's command queue, and show, waiting in
    // the other context, would not see it pass.
    glFlush();
    drawing_ = false;
    ++begun_;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Frame{fence, t.colour, t.size});
        ++submitted_;
    }
    changed_.notify_all();
}

void FramePresenter::waitUntilShown() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return shown_ >= submitted_; });
}

long FramePresenter::framesShown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void FramePresenter::run() {
    SDL_GL_MakeCurrent(window_, own_);
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    unsigned readFramebuffer = 0;
    glGenFramebuffers(1, &readFramebuffer);
    for (;;) {
        Frame frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            // stop_ alone does not end the loop: frames still queued are shown first.
            if (queue_.empty()) break;
            frame = queue_.front();
            queue_.pop_front();
        }
        show(frame, readFramebuffer);
        {
            std::lock_guard lock(mutex_);
            ++shown_;
        }
        changed_.notify_all();
    }
    glDeleteFramebuffers(1, &readFramebuffer);
    SDL_GL_MakeCurrent(window_, nullptr);
}

void FramePresenter::show(const Frame& frame, unsigned readFramebuffer) {
    // The game's context drew the frame; its pixels are complete once the fence has passed.
    GLsync fence = static_cast<GLsync>(frame.fence);
    // Each wait lasts at most one second and repeats on a timeout; a passed fence or a failed wait
    // ends the loop.
    while (glClientWaitSync(fence, 0, 1'000'000'000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(fence);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    // Attached anew for every frame: the targets alternate, and storage that allocate replaced in
    // the other context is sure to be seen here only after a new attach.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.colour, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame.size.x, frame.size.y, 0, 0, frame.size.x, frame.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
